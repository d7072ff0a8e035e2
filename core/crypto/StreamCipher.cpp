/*
 * Derives a 256-entry permutation from generator bytes, seeded by the clock or by a key text, and
 * XORs texts with it. The constructor and KeyFromText both fill the permutation through
 * KeyPermutation; EncipherWithCrc re-keys first, then checksums and enciphers. The offset comes
 * from the clock-seeded generator, which re-keying leaves alone.
 */
#include "core/crypto/StreamCipher.h"

#include <algorithm>
#include <utility>

#include "core/crypto/CipherConstants.h"
#include "core/crypto/Crc32.h"
#include "os/winmm/Timer.h"

namespace {

// The seed word of a key text: 0 for "0" and for the empty text, else the sum of its
// bytes taken as signed 8-bit numbers, wrapping in 32 bits.
int32_t KeyTextSeed(const TextBuffer& keyText) {
  const uint32_t length = keyText.Length();
  const char* data = keyText.Data();
  if (length == 0 || (length == 1 && data[0] == '0')) return 0;
  // Order does not count: "ab" and "ba" both sum to 195 and give the same permutation.
  uint32_t sum = 0;
  for (uint32_t i = 0; i < length; ++i) {
    sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(data[i])));
  }
  return static_cast<int32_t>(sum);
}

}  // namespace

void KeyPermutation(uint8_t* permutation, const uint8_t* key) {
  for (int i = 0; i < 256; ++i) permutation[i] = static_cast<uint8_t>(i);
  uint32_t j = 0;
  for (int i = 0; i < 256; ++i) {
    // j carries over between rounds, so each swap depends on all key bytes so far; swapping keeps
    // every value present exactly once.
    j = (j + permutation[i] + key[i]) & 0xFF;
    std::swap(permutation[i], permutation[j]);
  }
}

uint32_t PermutationWord(const uint8_t* permutation, uint32_t offset) {
  uint32_t word = 0;
  for (uint32_t k = 4; k-- > 0;) {
    const int8_t entry = static_cast<int8_t>(permutation[(offset + k) & 0xFF]);
    // Entries FF 01 00 00 give 1 * 256 - 1 = 0x000000FF, not 0x000001FF.
    word = word * 256u + static_cast<uint32_t>(static_cast<int32_t>(entry));
  }
  return word;
}

TextBuffer EncipherBytes(const uint8_t* permutation, uint32_t offset, const TextBuffer& text) {
  TextBuffer result;
  const char* data = text.Data();
  for (uint32_t i = 0; i < text.Length(); ++i) {
    const uint8_t key = CipherKeyByte(permutation[(offset + i) & 0xFF]);
    const uint8_t c = static_cast<uint8_t>(data[i]) ^ key;
    // Text byte 0x41 under key byte 0x41 gives 0 and is stored as 0x80.
    result.AppendChar(static_cast<char>(c == 0 ? kCipherZeroSubstitute : c));
  }
  return result;
}

// The generator reads seed_, so seed_ must stay declared before generator_.
StreamCipher::StreamCipher() : seed_(timeGetTime()), generator_(static_cast<uint32_t>(seed_), 0) {
  std::array<uint8_t, 256> key;
  generator_.NextBytes(key.data(), static_cast<int32_t>(key.size()));
  KeyPermutation(permutation_.data(), key.data());
}

StreamCipher::~StreamCipher() = default;

void StreamCipher::KeyFromText(const TextBuffer& keyText) {
  const int32_t seed = KeyTextSeed(keyText);
  // The seed word is sign-extended to 64 bits.
  CipherRandom local(static_cast<uint32_t>(seed), seed < 0 ? 0xFFFFFFFFu : 0u);
  std::array<uint8_t, 256> key;
  local.NextBytes(key.data(), static_cast<int32_t>(key.size()));
  KeyPermutation(permutation_.data(), key.data());
}

TextBuffer StreamCipher::EncipherWithCrc(const TextBuffer& plain, int32_t keyNumber,
                                         const TextBuffer& keyText) {
  KeyFromText(keyText);
  Crc32 crc;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(plain.Data());
  // The checksum takes 32-bit signed lengths; a text may be longer.
  for (uint32_t done = 0; done < plain.Length();) {
    const uint32_t piece = std::min<uint32_t>(plain.Length() - done, INT32_MAX);
    crc.Update(bytes + done, static_cast<int32_t>(piece));
    done += piece;
  }
  // Key numbers 3 and -3 both start at entry 3.
  TextBuffer result = EncipherBytes(Permutation(), KeyNumberOffset(keyNumber), plain);
  // The enciphered part may contain "C" too; the last one marks the checksum, as only digits
  // follow.
  result.AppendChar('C');
  result.Append(TextBuffer(crc.Value()));
  return result;
}

int32_t StreamCipher::DrawOffset() {
  // 24 bits scaled by 2^-16: 0 to 255.
  offset_ = generator_.Next(24) >> 16;
  return offset_;
}
