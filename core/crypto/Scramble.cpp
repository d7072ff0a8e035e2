#include "core/crypto/Scramble.h"

#include <array>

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

}  // namespace

const uint8_t* SharedScrambleTable() {
  // Function-local static: built exactly once even when threads race to the first use.
  static const std::array<uint8_t, 256> table = BuildSharedTable();
  return table.data();
}

void ScrambleBuffer(uint8_t* data, int32_t length) {
  if (data == nullptr || length <= 0) return;
  const uint8_t* table = SharedScrambleTable();
  for (int32_t i = 0; i < length; ++i) data[i] ^= CipherKeyByte(table[i & 0xFF]);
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
