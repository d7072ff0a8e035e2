/*
 * Checks the stream cipher from the key schedule up: the permutation against RC4 test vectors, the
 * words read from it, keying from the clock or from a text, and the enciphered text with its CRC.
 * Fixed clock values make construction repeatable, so two ciphers can be compared entry by entry.
 * The reference tests count the lines they used, because an absent file would otherwise pass
 * without a single comparison.
 */
#include "core/crypto/StreamCipher.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/crypto/CipherConstants.h"
#include "os/winmm/Timer.h"
#include "tests/core/crypto/CipherReference.h"

namespace {

std::vector<uint8_t> PermutationOf(const StreamCipher& cipher) {
  return std::vector<uint8_t>(cipher.Permutation(), cipher.Permutation() + 256);
}

bool IsPermutation(std::vector<uint8_t> entries) {
  // Once sorted, a permutation reads 0, 1, 2 up to 255; a repeated entry puts some position out of
  // line. The argument is a copy, so the caller's order is kept.
  std::sort(entries.begin(), entries.end());
  for (int i = 0; i < 256; ++i) {
    if (entries[i] != i) return false;
  }
  return entries.size() == 256;
}

// Test-only RC4 output loop over a permutation that KeyPermutation keyed.
std::vector<uint8_t> Rc4Stream(const std::vector<uint8_t>& key, size_t count) {
  std::vector<uint8_t> repeated(256);
  // KeyPermutation takes a 256-byte key with no length. Repeating a short key gives what RC4 gets
  // by indexing it modulo its length: a 5-byte key has its first byte again at 5, 10 and so on.
  for (size_t i = 0; i < 256; ++i) repeated[i] = key[i % key.size()];
  uint8_t s[256];
  KeyPermutation(s, repeated.data());
  std::vector<uint8_t> out;
  // Both indices are bytes, so they wrap at 256 as RC4 requires.
  uint8_t i = 0, j = 0;
  while (out.size() < count) {
    i = static_cast<uint8_t>(i + 1);
    j = static_cast<uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    out.push_back(s[static_cast<uint8_t>(s[i] + s[j])]);
  }
  return out;
}

class ClockedCipher : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTimeSourceForTesting([] { return 0xC0FFEE01u; });
  }
  // Removes the fixed clock so that later tests do not run on it.
  void TearDown() override { SetTimeSourceForTesting(nullptr); }
};

TEST(KeyPermutation, IsTheRc4KeySchedule) {
  struct Case {
    std::vector<uint8_t> key;
    std::vector<uint8_t> stream;
  };
  const std::vector<Case> cases = {
      // RFC 6229, 40-bit key, offsets 0 and 16.
      {{0x01, 0x02, 0x03, 0x04, 0x05},
       {0xb2, 0x39, 0x63, 0x05, 0xf0, 0x3d, 0xc0, 0x27, 0xcc, 0xc3, 0x52,
        0x4a, 0x0a, 0x11, 0x18, 0xa8, 0x69, 0x82, 0x94, 0x4f, 0x18, 0xfc,
        0x82, 0xd5, 0x89, 0xc4, 0x03, 0xa4, 0x7a, 0x0d, 0x09, 0x19}},
      // RFC 6229, 128-bit key, offset 0.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
       {0x9a, 0xc7, 0xcc, 0x9a, 0x60, 0x9d, 0x1e, 0xf7, 0xb2, 0x93, 0x28, 0x99, 0xcd, 0xe4, 0x1b,
        0x97}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rc4Stream(c.key, c.stream.size()), c.stream);
  // The classic key "Key" enciphering "Plaintext".
  const std::string plain = "Plaintext";
  std::vector<uint8_t> stream = Rc4Stream({'K', 'e', 'y'}, plain.size());
  const std::vector<uint8_t> expected = {0xBB, 0xF3, 0x16, 0xE8, 0xD9, 0x40, 0xAF, 0x0A, 0xD3};
  // XOR with the key stream turns it into the ciphertext in place.
  for (size_t i = 0; i < plain.size(); ++i) stream[i] ^= static_cast<uint8_t>(plain[i]);
  EXPECT_EQ(stream, expected);
}

TEST(PermutationWord, SignedEntriesBorrowAndOffsetsWrap) {
  uint8_t entries[256] = {};
  auto put = [&](uint32_t at, std::vector<uint8_t> bytes) {
    // Positions wrap, so four bytes put at 254 would fill 254, 255, 0 and 1.
    for (size_t k = 0; k < bytes.size(); ++k) entries[(at + k) & 0xFF] = bytes[k];
  };
  put(0, {0x01, 0x02, 0x03, 0x04});
  put(10, {0x80, 0x00, 0x00, 0x00});
  put(20, {0xFF, 0xFF, 0xFF, 0xFF});
  put(30, {0x00, 0x80, 0x01, 0x7F});
  put(254, {0x11, 0x22});
  EXPECT_EQ(PermutationWord(entries, 0), 0x04030201u);
  EXPECT_EQ(PermutationWord(entries, 10), 0xFFFFFF80u);
  // Entries count as signed bytes, lowest first, so each negative one borrows from those above: -1
  // - 2^8 - 2^16 - 2^24 is 0xFEFEFEFF, not 0xFFFFFFFF.
  EXPECT_EQ(PermutationWord(entries, 20), 0xFEFEFEFFu);
  // 0x7F * 2^24 + 1 * 2^16 - 128 * 2^8
  EXPECT_EQ(PermutationWord(entries, 30), 0x7F008000u);
  // Reads 0x11 and 0x22 at the end, then 0x01 and 0x02 from the start of the table. Adding 256 to
  // the offset changes nothing.
  EXPECT_EQ(PermutationWord(entries, 254), 0x02012211u);
  EXPECT_EQ(PermutationWord(entries, 254 + 256), 0x02012211u);
}

TEST(KeyNumberOffset, IsTheMagnitude) {
  EXPECT_EQ(KeyNumberOffset(0), 0u);
  EXPECT_EQ(KeyNumberOffset(300), 300u);
  EXPECT_EQ(KeyNumberOffset(-300), 300u);
  // This magnitude does not fit a signed 32-bit integer, which is why the result is unsigned.
  EXPECT_EQ(KeyNumberOffset(INT32_MIN), 0x80000000u);
}

TEST_F(ClockedCipher, ConstructionKeysFromTheClock) {
  StreamCipher a, b;
  EXPECT_EQ(a.Seed(), 0xC0FFEE01u);
  EXPECT_EQ(a.Offset(), 0);
  // Two ciphers made at the same clock value get the same permutation.
  EXPECT_EQ(PermutationOf(a), PermutationOf(b));
  EXPECT_TRUE(IsPermutation(PermutationOf(a)));
  // Keyed with the first 256 bytes of the clock-seeded generator.
  CipherRandom generator(0xC0FFEE01u, 0);
  uint8_t key[256], expected[256];
  generator.NextBytes(key, 256);
  KeyPermutation(expected, key);
  EXPECT_EQ(PermutationOf(a), std::vector<uint8_t>(expected, expected + 256));

  // One tick later must be enough to give another permutation.
  SetTimeSourceForTesting([] { return 0xC0FFEE02u; });
  StreamCipher later;
  EXPECT_NE(PermutationOf(later), PermutationOf(a));
}

TEST_F(ClockedCipher, KeyFromTextMatchesTheJdkReference) {
  int checked = 0;
  for (const CipherReferenceLine& line : LoadCipherReference()) {
    if (line.kind != "key") continue;
    StreamCipher cipher;
    // The text replaces the permutation that construction made from the clock, while the seed and
    // offset checked below stay as they were.
    cipher.KeyFromText(BytesToTextBuffer(line.texts[0]));
    EXPECT_EQ(PermutationOf(cipher), Entries(line)) << "key text of " << line.texts[0].size();
    EXPECT_EQ(cipher.Seed(), 0xC0FFEE01u);
    EXPECT_EQ(cipher.Offset(), 0);
    ++checked;
  }
  // Fails when reference lines are missing, and must be raised along with the file when key lines
  // are added.
  EXPECT_EQ(checked, 7);
}

TEST_F(ClockedCipher, ZeroTextEmptyTextAndZeroSumShareAPermutation) {
  StreamCipher zero, empty, sum;
  zero.KeyFromText(TextBuffer("0"));
  empty.KeyFromText(TextBuffer(""));
  // As signed bytes, 01 and FF are 1 and -1, which add up to 0.
  sum.KeyFromText(BytesToTextBuffer(std::string("\x01\xFF", 2)));
  EXPECT_EQ(PermutationOf(zero), PermutationOf(empty));
  EXPECT_EQ(PermutationOf(zero), PermutationOf(sum));
  StreamCipher doubled;
  // Only the single character "0" is treated like an empty text; two of them make a key of their
  // own.
  doubled.KeyFromText(TextBuffer("00"));
  EXPECT_NE(PermutationOf(doubled), PermutationOf(zero));
}

TEST_F(ClockedCipher, EncipherWithCrcMatchesTheJdkReference) {
  int checked = 0;
  for (const CipherReferenceLine& line : LoadCipherReference()) {
    if (line.kind != "encipher") continue;
    StreamCipher cipher;
    // An "encipher" line holds the key number, then the key text, the plain text and the expected
    // result as byte strings.
    const int32_t keyNumber = static_cast<int32_t>(line.numbers[0]);
    const TextBuffer result = cipher.EncipherWithCrc(BytesToTextBuffer(line.texts[1]), keyNumber,
                                                     BytesToTextBuffer(line.texts[0]));
    EXPECT_EQ(result.Str(), line.texts[2]) << "key number " << keyNumber;
    ++checked;
  }
  EXPECT_EQ(checked, 9);
}

TEST_F(ClockedCipher, EncipherWithCrcShapeAndRepeatability) {
  StreamCipher cipher;
  // With no text to encipher only the letter C and the CRC of nothing, 0, are left, whatever the
  // key.
  EXPECT_EQ(cipher.EncipherWithCrc(TextBuffer(""), 12, TextBuffer("abc")).Str(), "C0");
  EXPECT_EQ(cipher.EncipherWithCrc(TextBuffer(""), INT32_MIN, TextBuffer("")).Str(), "C0");

  const std::string plain = "name=Ann&score=99";
  const TextBuffer first = cipher.EncipherWithCrc(TextBuffer(plain.c_str()), -7, TextBuffer("k"));
  // The same cipher is used again on purpose: a call must leave nothing behind that alters the
  // next one.
  const TextBuffer second = cipher.EncipherWithCrc(TextBuffer(plain.c_str()), -7, TextBuffer("k"));
  EXPECT_EQ(first.Str(), second.Str());
  const std::string text = first.Str();
  // The result is the enciphered text, as long as the plain one, then C and at least one digit;
  // the indexing below relies on that.
  ASSERT_GT(text.size(), plain.size() + 1);
  EXPECT_EQ(text[plain.size()], 'C');
  const uint32_t expected =
      crc32(0, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size()));
  // The CRC covers the plain text, not the enciphered one, and is written as an unsigned decimal
  // number.
  EXPECT_EQ(text.substr(plain.size() + 1), std::to_string(expected));
  for (size_t i = 0; i < plain.size(); ++i) {
    // A zero byte inside the result would end it early wherever it is handled as a C string.
    EXPECT_NE(text[i], '\0');
    EXPECT_LT(static_cast<uint8_t>(text[i]), 128) << "ASCII stays ASCII";
  }
}

}  // namespace
