#include "core/crypto/Crc32.h"

#include "core/crypto/Crc32Kernels.h"

Crc32::Crc32() {
  Reset();
  BuildTable();
}

Crc32::~Crc32() = default;

void Crc32::BuildTable() { table_ = Crc32Table(); }

uint32_t Crc32::Reflect(uint32_t value, int32_t bits) const {
  const int32_t count = static_cast<int8_t>(bits);
  uint32_t result = 0;
  // Result bit k takes source bit count - 1 - k; source bits past 31 are zero and
  // result bits past 31 fall away, so no shift ever reaches the full width.
  for (int32_t k = 0; k < 32 && k < count; ++k) {
    const int32_t source = count - 1 - k;
    if (source < 32 && ((value >> source) & 1u) != 0) result |= 1u << k;
  }
  return result;
}

uint32_t Crc32::Step(uint32_t running, uint8_t byte) const {
  return (running >> 8) ^ table_[(running ^ byte) & 0xFF];
}

void Crc32::Update(const uint8_t* buffer, int32_t length) {
  value_ = UpdateLoop(value_, buffer, 0, length);
}

void Crc32::Update(const uint8_t* buffer, int32_t offset, int32_t length) {
  value_ = UpdateLoop(value_, buffer, offset, length);
}

void Crc32::UpdateByte(uint8_t byte) { value_ = Step(value_, byte); }

void Crc32::Reset() { value_ = 0xFFFFFFFF; }

uint32_t Crc32::Value() const { return ~value_; }

uint32_t Crc32::UpdateLoop(uint32_t running, const uint8_t* buffer, int32_t offset,
                           int32_t length) const {
  if (buffer == nullptr || length <= 0) return running;
  return Crc32Fast(running, buffer + offset, static_cast<size_t>(length));
}
