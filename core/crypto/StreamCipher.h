#pragma once
// Small keyed byte-stream scrambler over a 256-entry permutation that the RC4 key
// schedule shuffles with bytes of the 48-bit generator. It hides values and report
// texts from a casual look only: it is no encryption and gives no protection against
// forged reports.

#include <array>
#include <cstdint>

#include "core/crypto/Random.h"
#include "core/text/TextBuffer.h"

// Sets `permutation` to 0..255 and shuffles it with the RC4 key schedule over
// `key` (256 bytes).
void KeyPermutation(uint8_t* permutation, const uint8_t* key);

// The four entries from `offset` (taken modulo 256) as a little-endian 32-bit word in
// which every entry counts as a signed 8-bit number, so an entry of 128 or above
// borrows from the one above it. Wraps around in 32 bits.
uint32_t PermutationWord(const uint8_t* permutation, uint32_t offset);

// The magnitude of a key number, defined for the most negative one too.
constexpr uint32_t KeyNumberOffset(int32_t keyNumber) {
  const uint32_t bits = static_cast<uint32_t>(keyNumber);
  return keyNumber < 0 ? 0u - bits : bits;
}

// Each byte of `text` combined with the key byte of the entry at (offset + i) modulo
// 256; a zero result becomes the zero substitute. The result is as long as the text.
TextBuffer EncipherBytes(const uint8_t* permutation, uint32_t offset, const TextBuffer& text);

class StreamCipher {
 public:
  // Keys the permutation from the generator, which is seeded from the millisecond
  // clock: two ciphers made in the same millisecond share their permutation.
  StreamCipher();
  virtual ~StreamCipher();

  // Re-keys the permutation from a text; the generator, seed and offset stay.
  void KeyFromText(const TextBuffer& keyText);
  // The plain text enciphered under the permutation keyed from `keyText`, then "C"
  // and the unsigned decimal CRC-32 of the plain text. Re-keys this object.
  TextBuffer EncipherWithCrc(const TextBuffer& plain, int32_t keyNumber, const TextBuffer& keyText);

  const uint8_t* Permutation() const { return permutation_.data(); }
  uint64_t Seed() const { return seed_; }
  int32_t Offset() const { return offset_; }

 protected:
  // Draws and stores a new offset from 0 to 255.
  int32_t DrawOffset();

 private:
  std::array<uint8_t, 256> permutation_ = {};
  uint64_t seed_ = 0;
  CipherRandom generator_;
  int32_t offset_ = 0;
};
