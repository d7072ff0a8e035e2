#include "core/crypto/Scramble.h"

#include <array>
#include <cstring>

#include "core/crypto/CipherConstants.h"
#include "core/crypto/Random.h"
#include "core/crypto/StreamCipher.h"
#include "os/ascii/Ascii.h"

namespace {

std::array<uint8_t, 256> BuildSharedTable() {
  CipherRandom generator(kSharedScrambleSeedLow, kSharedScrambleSeedHigh);
  std::array<uint8_t, 256> key;
  generator.NextBytes(key.data(), static_cast<int32_t>(key.size()));
  std::array<uint8_t, 256> table;
  KeyPermutation(table.data(), key.data());
  return table;
}

constexpr size_t kPadSize = 256;

void XorBlock(uint8_t* block, const std::array<uint8_t, kPadSize>& pad) {
  for (size_t i = 0; i < kPadSize; i += sizeof(uint64_t)) {
    uint64_t word;
    uint64_t key;
    std::memcpy(&word, block + i, sizeof word);
    std::memcpy(&key, pad.data() + i, sizeof key);
    word ^= key;
    std::memcpy(block + i, &word, sizeof word);
  }
}

}  // namespace

const uint8_t* SharedScrambleTable() {
  // Function-local static: built exactly once even when threads race to the first use.
  static const std::array<uint8_t, 256> table = BuildSharedTable();
  return table.data();
}

void ScrambleBuffer(uint8_t* data, int32_t length) {
  if (data == nullptr || length <= 0) return;
  const uint8_t* table = SharedScrambleTable();
  // The key bytes repeat every 256 bytes. Held in a pad of our own, they cannot overlap
  // the data, so whole blocks are combined a word at a time instead of byte by byte.
  std::array<uint8_t, kPadSize> pad;
  for (size_t i = 0; i < kPadSize; ++i) pad[i] = CipherKeyByte(table[i]);
  const size_t size = static_cast<size_t>(length);
  size_t at = 0;
  for (; at + kPadSize <= size; at += kPadSize) XorBlock(data + at, pad);
  for (; at < size; ++at) data[at] ^= pad[at % kPadSize];
}

TextBuffer ScrambleText(int32_t keyNumber, const TextBuffer& text) {
  return EncipherBytes(SharedScrambleTable(), KeyNumberOffset(keyNumber), text);
}

TextBuffer HexEncode(const TextBuffer& text) {
  TextBuffer result;
  const char* data = text.Data();
  for (uint32_t i = 0; i < text.Length(); ++i) {
    const uint8_t byte = static_cast<uint8_t>(data[i]);
    const uint8_t v = byte == kCipherZeroSubstitute ? 0 : byte;
    result.AppendChar(UpperHexDigit(v >> 4));
    result.AppendChar(UpperHexDigit(v));
  }
  return result;
}
