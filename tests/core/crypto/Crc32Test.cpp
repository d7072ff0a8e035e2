/*
 * Checks the CRC-32 class and its fast loops against independent answers: a published check value,
 * zlib, and a plain byte-at-a-time table loop. The class tests feed the same bytes whole and in
 * pieces, since splitting the input must not change the value. The loop test works one level
 * lower, on bare registers passed in and returned, so it can start from any state.
 */
#include "core/crypto/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/crypto/Crc32Kernels.h"
#include "core/crypto/Random.h"

namespace {

const uint8_t kDigits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};

uint32_t ZlibCrc(const std::vector<uint8_t>& bytes) {
  // Called with a null buffer, zlib returns its starting value, which the second call continues
  // from.
  uLong crc = crc32(0L, Z_NULL, 0);
  return static_cast<uint32_t>(crc32(crc, bytes.data(), static_cast<uInt>(bytes.size())));
}

TEST(Crc32, PublishedCheckValueAndEmptyInput) {
  Crc32 crc;
  EXPECT_EQ(crc.Value(), 0u);
  crc.Update(kDigits, 9);
  EXPECT_EQ(crc.Value(), 0xCBF43926u);
}

TEST(Crc32, TableIsTheStandardReflectedTable) {
  Crc32 crc;
  const z_crc_t* reference = get_crc_table();
  for (int i = 0; i < 256; ++i) EXPECT_EQ(crc.Table()[i], reference[i]) << i;
}

TEST(Crc32, AgreesWithZlibOnRandomBuffersWholeAndInPieces) {
  Random random(2024, 0);
  for (int32_t size : {1, 2, 3, 7, 64, 255, 256, 1000, 65537}) {
    std::vector<uint8_t> bytes(size);
    random.NextBytes(bytes.data(), size);
    const uint32_t expected = ZlibCrc(bytes);

    Crc32 whole;
    whole.Update(bytes.data(), size);
    EXPECT_EQ(whole.Value(), expected) << size;

    // Pieces of random lengths through all three update forms.
    Crc32 pieces;
    int32_t at = 0;
    while (at < size) {
      // Pieces are 1 to 97 bytes, cut short at the end of the buffer, so the position moves on in
      // each round and stops exactly at the size.
      const int32_t piece = std::min(size - at, 1 + random.NextInt(97));
      switch (random.NextInt(3)) {
        case 0:
          pieces.Update(bytes.data(), at, piece);
          break;
        case 1:
          pieces.Update(bytes.data() + at, piece);
          break;
        default:
          for (int32_t i = 0; i < piece; ++i) pieces.UpdateByte(bytes[at + i]);
      }
      at += piece;
    }
    EXPECT_EQ(pieces.Value(), expected) << size;
  }
}

TEST(Crc32, SplitUpdateValueAndResetKeepTheRunningState) {
  Crc32 crc;
  crc.Update(kDigits, 4);
  const uint32_t partial = crc.Value();
  // Reading the value must not finish or alter the running state, or the second half below would
  // continue from a wrong register.
  EXPECT_EQ(crc.Value(), partial);
  // Offset 4 and length 5 add the digits 5 to 9, completing the nine-digit input of the published
  // value.
  crc.Update(kDigits, 4, 5);
  EXPECT_EQ(crc.Value(), 0xCBF43926u);
  // A zero length, a negative length and a null pointer each leave the value as it was.
  crc.Update(kDigits, 0);
  crc.Update(kDigits, -3);
  crc.Update(nullptr, 5);
  EXPECT_EQ(crc.Value(), 0xCBF43926u);
  crc.Reset();
  EXPECT_EQ(crc.Value(), 0u);
  EXPECT_EQ(crc.UpdateLoop(0x12345678u, kDigits, 2, 0), 0x12345678u);
}

// The byte-at-a-time step the fast loops replace.
uint32_t PlainRegister(uint32_t running, const uint8_t* bytes, size_t length) {
  const uint32_t* table = Crc32Table();
  for (size_t i = 0; i < length; ++i) running = (running >> 8) ^ table[(running ^ bytes[i]) & 0xFF];
  return running;
}

// Every length around the block and fold sizes, at every alignment, from random registers.
TEST(Crc32, FastLoopsAgreeWithTheByteStep) {
  Random random(1404, 0);
  // The longest length is 4095 and the largest offset 63, so a run ends at byte 4158 at the
  // latest, inside the 4160 allocated.
  std::vector<uint8_t> bytes(4096 + 64);
  random.NextBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
  // The folded loop is called directly only where the processor has the instruction it needs.
  const bool folding = Crc32HasCarrylessMultiply();
  if (!folding) std::printf("no carry-less multiply here: the folded loop is not checked\n");
  for (int round = 0; round < 3000; ++round) {
    // Rounds 0 to 299 take each of those lengths once, including 0; later rounds draw lengths up
    // to 4095.
    const size_t length =
        round < 300 ? static_cast<size_t>(round) : static_cast<size_t>(random.NextInt(4096));
    const size_t offset = static_cast<size_t>(random.NextInt(64));
    const uint32_t running = static_cast<uint32_t>(random.NextInt());
    const uint8_t* data = bytes.data() + offset;
    const uint32_t expected = PlainRegister(running, data, length);
    ASSERT_EQ(Crc32Sliced(running, data, length), expected) << length << " at " << offset;
    ASSERT_EQ(Crc32Fast(running, data, length), expected) << length << " at " << offset;
    if (folding) {
      ASSERT_EQ(Crc32Folded(running, data, length), expected) << length << " at " << offset;
    }
  }
}

TEST(Crc32, ReflectReversesTheLowBits) {
  Crc32 crc;
  struct Case {
    uint32_t value;
    int32_t bits;
    uint32_t expected;
  };
  // Bit k moves to bit (bits - 1 - k), and bits above the width are ignored, so 0xABCD0001 in 4
  // bits gives 0x8. With width 33, bit 31 lands on bit 1, giving 0x2, while bit 0 would land on
  // bit 32 and drops out. Widths of zero or below give 0.
  const Case cases[] = {
      {0x1, 8, 0x80},
      {0x01, 1, 0x1},
      {0xF0, 8, 0x0F},
      {0x1, 32, 0x80000000u},
      {0x80000000u, 32, 0x1},
      {0xFFFFFFFFu, 32, 0xFFFFFFFFu},
      {0x04C11DB7, 32, 0xEDB88320u},
      {0x3, 0, 0},
      {0x3, -4, 0},
      {0x1, 33, 0},
      {0x80000000u, 33, 0x2},
      {0xFF, 136, 0},  // 136 is -120
      {0xABCD0001u, 4, 0x8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(crc.Reflect(c.value, c.bits), c.expected) << c.value << " " << c.bits;
  }
}

}  // namespace
