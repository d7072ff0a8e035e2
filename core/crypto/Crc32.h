#pragma once
// CRC-32 of zip, PNG and Ethernet: polynomial 0x04C11DB7 processed bit-reflected,
// initial value 0xFFFFFFFF, result inverted. Lives on its user's stack, so it is cheap to
// make: every object reads the one table of the process instead of building its own.

#include <cstdint>

class Crc32 {
 public:
  Crc32();
  virtual ~Crc32();

  // Points the object at the shared table (the standard reflected table, built at compile
  // time by the polynomial division).
  virtual void BuildTable();
  // The low `bits` bits of `value` in reverse order (bit 0 becomes bit bits - 1), kept
  // to 32 bits. The count is taken as a signed 8-bit number; 0 or less gives 0.
  virtual uint32_t Reflect(uint32_t value, int32_t bits) const;
  virtual uint32_t Step(uint32_t running, uint8_t byte) const;
  // A length of 0 or below changes nothing.
  virtual void Update(const uint8_t* buffer, int32_t length);
  virtual void Update(const uint8_t* buffer, int32_t offset, int32_t length);
  virtual void UpdateByte(uint8_t byte);
  virtual void Reset();
  // The checksum of the bytes since the last Reset; the running state is kept.
  virtual uint32_t Value() const;
  virtual uint32_t UpdateLoop(uint32_t running, const uint8_t* buffer, int32_t offset,
                              int32_t length) const;

  const uint32_t* Table() const { return table_; }

 private:
  uint32_t value_ = 0xFFFFFFFF;
  const uint32_t* table_ = nullptr;
};
