#include "core/crypto/Crc32Kernels.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORBQUIZ_CRC32_FOLDING 1
#endif

namespace {

constexpr uint32_t kPolynomial = 0x04C11DB7;
constexpr size_t kSlices = 16;

using Slices = std::array<std::array<uint32_t, 256>, kSlices>;

constexpr uint32_t ReflectBits(uint32_t value, int bits) {
  uint32_t result = 0;
  for (int k = 0; k < bits; ++k) {
    if ((value >> (bits - 1 - k)) & 1u) result |= 1u << k;
  }
  return result;
}

// Slice 0 is the byte table; slice s advances a byte by s further zero bytes, so that
// sixteen look-ups, one per byte of a block, sum to the block's whole effect.
constexpr Slices BuildSlices() {
  Slices slices{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t v = ReflectBits(i, 8) << 24;
    for (int bit = 0; bit < 8; ++bit) v = (v << 1) ^ ((v & 0x80000000u) ? kPolynomial : 0);
    slices[0][i] = ReflectBits(v, 32);
  }
  for (size_t s = 1; s < kSlices; ++s) {
    for (size_t i = 0; i < 256; ++i) {
      const uint32_t previous = slices[s - 1][i];
      slices[s][i] = (previous >> 8) ^ slices[0][previous & 0xFF];
    }
  }
  return slices;
}

constexpr Slices kSlicesTable = BuildSlices();

uint32_t StepBytes(uint32_t running, const uint8_t* bytes, size_t length) {
  const auto& table = kSlicesTable[0];
  for (size_t i = 0; i < length; ++i) running = (running >> 8) ^ table[(running ^ bytes[i]) & 0xFF];
  return running;
}

uint32_t LoadLittle32(const uint8_t* bytes) {
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

const uint32_t* Crc32Table() { return kSlicesTable[0].data(); }

uint32_t Crc32Sliced(uint32_t running, const uint8_t* bytes, size_t length) {
  if constexpr (std::endian::native != std::endian::little) {
    return StepBytes(running, bytes, length);
  }
  const Slices& t = kSlicesTable;
  for (; length >= kSlices; length -= kSlices, bytes += kSlices) {
    // Only the first four bytes meet the register; the other twelve look-ups do not wait
    // for the previous block, so they are summed apart from the four that do. Reading
    // each byte from memory costs one instruction where cutting it out of a word costs
    // three.
    const uint8_t* b = bytes;
    const uint32_t ahead = (t[11][b[4]] ^ t[10][b[5]] ^ t[9][b[6]] ^ t[8][b[7]]) ^
                           (t[7][b[8]] ^ t[6][b[9]] ^ t[5][b[10]] ^ t[4][b[11]]) ^
                           (t[3][b[12]] ^ t[2][b[13]] ^ t[1][b[14]] ^ t[0][b[15]]);
    const uint32_t mixed = LoadLittle32(bytes) ^ running;
    running = ahead ^ ((t[15][mixed & 0xFF] ^ t[14][(mixed >> 8) & 0xFF]) ^
                       (t[13][(mixed >> 16) & 0xFF] ^ t[12][mixed >> 24]));
  }
  return StepBytes(running, bytes, length);
}

#ifdef ORBQUIZ_CRC32_FOLDING

namespace {

// x^(n) mod P for the fold distances, bit-reflected: 512 bits (four blocks at a time),
// 128 bits (one block), 64 bits, and the Barrett constants P and floor(x^64 / P).
alignas(16) constexpr uint64_t kFold512[2] = {0x0154442bd4, 0x01c6e41596};
alignas(16) constexpr uint64_t kFold128[2] = {0x01751997d0, 0x00ccaa009e};
alignas(16) constexpr uint64_t kFold64[2] = {0x0163cd6124, 0};
alignas(16) constexpr uint64_t kBarrett[2] = {0x01db710641, 0x01f7011641};

constexpr size_t kBlock = 16;
constexpr size_t kFoldMinimum = 4 * kBlock;

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load(const uint8_t* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// The block carried `distance` further on (by the constant pair) plus the next data.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i block, __m128i constants,
                                                             __m128i next) {
  const __m128i low = _mm_clmulepi64_si128(block, constants, 0x00);
  const __m128i high = _mm_clmulepi64_si128(block, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Folds a multiple of 16 bytes, at least 64, down to the 32-bit register.
__attribute__((target("pclmul,sse4.1"))) uint32_t FoldBlocks(uint32_t running, const uint8_t* bytes,
                                                             size_t length) {
  __m128i x1 = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(static_cast<int>(running)));
  __m128i x2 = Load(bytes + 16);
  __m128i x3 = Load(bytes + 32);
  __m128i x4 = Load(bytes + 48);
  bytes += kFoldMinimum;
  length -= kFoldMinimum;

  __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold512));
  for (; length >= kFoldMinimum; length -= kFoldMinimum, bytes += kFoldMinimum) {
    x1 = Fold(x1, k, Load(bytes));
    x2 = Fold(x2, k, Load(bytes + 16));
    x3 = Fold(x3, k, Load(bytes + 32));
    x4 = Fold(x4, k, Load(bytes + 48));
  }

  k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold128));
  x1 = Fold(x1, k, x2);
  x1 = Fold(x1, k, x3);
  x1 = Fold(x1, k, x4);
  for (; length >= kBlock; length -= kBlock, bytes += kBlock) x1 = Fold(x1, k, Load(bytes));

  // 128 bits to 64.
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  __m128i x = _mm_clmulepi64_si128(x1, k, 0x10);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x);
  k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kFold64));
  x = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), x);

  // Barrett reduction to 32 bits.
  k = _mm_load_si128(reinterpret_cast<const __m128i*>(kBarrett));
  x = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10);
  x = _mm_clmulepi64_si128(_mm_and_si128(x, low32), k, 0x00);
  x1 = _mm_xor_si128(x1, x);
  return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

}  // namespace

bool Crc32HasCarrylessMultiply() {
  static const bool supported =
      __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return supported;
}

uint32_t Crc32Folded(uint32_t running, const uint8_t* bytes, size_t length) {
  if (length >= kFoldMinimum) {
    const size_t blocks = length & ~(kBlock - 1);
    running = FoldBlocks(running, bytes, blocks);
    bytes += blocks;
    length -= blocks;
  }
  return Crc32Sliced(running, bytes, length);
}

#else

bool Crc32HasCarrylessMultiply() { return false; }

uint32_t Crc32Folded(uint32_t running, const uint8_t* bytes, size_t length) {
  return Crc32Sliced(running, bytes, length);
}

#endif

uint32_t Crc32Fast(uint32_t running, const uint8_t* bytes, size_t length) {
  return Crc32HasCarrylessMultiply() ? Crc32Folded(running, bytes, length)
                                     : Crc32Sliced(running, bytes, length);
}
