/*
 * Checks that masked integers and strings store their values under a key stream and that the
 * stored form can be predicted. Under the fixed clock a second generator, started from the
 * object's seed, replays its draws in the same order: 256 key bytes at construction, then one
 * 24-bit draw for each store. The string's constructor already stores an empty text, so it takes
 * one draw more than the integer's before the first Set.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "core/crypto/CipherConstants.h"
#include "core/crypto/MaskedInt.h"
#include "core/crypto/MaskedString.h"
#include "core/crypto/Scramble.h"
#include "core/crypto/StreamCipher.h"
#include "os/winmm/Timer.h"

namespace {

// A fixed clock makes every cipher's permutation and draws the same from run to run.
class Masked : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTimeSourceForTesting([] { return 31337u; });
  }
  // Takes the fixed clock away again so that it cannot leak into tests that run later.
  void TearDown() override { SetTimeSourceForTesting(nullptr); }
};

// Splits "<signed decimal>i<offset>".
bool ParseEncoded(const std::string& text, int64_t& value, int64_t& offset) {
  const size_t mark = text.find('i');
  // Exactly one i is accepted: "-42i17" gives the value -42 and the offset 17, while text with no
  // i or with two is refused.
  if (mark == std::string::npos || text.find('i', mark + 1) != std::string::npos) return false;
  value = std::stoll(text.substr(0, mark));
  offset = std::stoll(text.substr(mark + 1));
  return true;
}

TEST_F(Masked, IntGetAnswersWhatSetStoredForAnyValue) {
  MaskedInt masked;
  EXPECT_EQ(masked.Get(), 0);
  // The two extremes and -1 would show up a sign or overflow slip in the masking.
  for (int32_t value : {0, 1, -1, 42, -123456789, INT32_MAX, INT32_MIN}) {
    masked.Set(value);
    EXPECT_EQ(masked.Get(), value);
    EXPECT_GE(masked.Offset(), 0);
    EXPECT_LE(masked.Offset(), 255);
  }
}

TEST_F(Masked, IntOffsetsComeFromTheTopByteOfA24BitDraw) {
  MaskedInt masked;
  CipherRandom generator(static_cast<uint32_t>(masked.Seed()), 0);
  uint8_t key[256];
  generator.NextBytes(key, 256);  // construction drew the permutation's key
  std::set<int32_t> offsets;
  for (int i = 0; i < 200; ++i) {
    masked.Set(i);
    // The shift by 16 keeps the top 8 of 24 bits, so a draw of 0xAB1234 gives the offset 0xAB.
    // Each Set must take exactly one draw, or the two generators fall out of step.
    EXPECT_EQ(masked.Offset(), generator.Next(24) >> 16);
    offsets.insert(masked.Offset());
  }
  // Two hundred even draws from 256 values give about 139 different ones, so 100 leaves a wide
  // margin.
  EXPECT_GT(offsets.size(), 100u);
}

TEST_F(Masked, IntEncodedTextDecodesWithTheSharedTable) {
  MaskedInt masked;
  for (int32_t value : {0, 7, -7, 99999, INT32_MAX, INT32_MIN}) {
    masked.Set(value);
    int64_t encoded = 0, offset = -1;
    ASSERT_TRUE(ParseEncoded(masked.EncodedText().Str(), encoded, offset));
    EXPECT_EQ(offset, masked.Offset());
    // The number must fit a signed 32-bit integer, because the decoding below narrows it to 32
    // bits.
    ASSERT_GE(encoded, INT32_MIN);
    ASSERT_LE(encoded, INT32_MAX);
    const uint32_t word = PermutationWord(SharedScrambleTable(), static_cast<uint32_t>(offset));
    // XOR with the same table word undoes the masking; the word comes from the shared table, not
    // from this object's own permutation.
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(encoded) ^ word), value);
  }
}

TEST_F(Masked, IntToStringIsTheEncodedText) {
  MaskedInt masked;
  EXPECT_EQ(masked.ToString(), masked.EncodedText().Str());
  masked.Set(-4500);
  const std::string text = masked.ToString();
  EXPECT_EQ(text, masked.EncodedText().Str());
  EXPECT_EQ(text.substr(text.find('i') + 1), std::to_string(masked.Offset()));
}

TEST_F(Masked, StringStartsEmptyAndMasksWithWholeEntries) {
  MaskedString masked;
  EXPECT_EQ(masked.MaskedText().Length(), 0u);

  // The last byte is above 127, so the test also covers the top bit, which whole eight-bit entries
  // can change.
  const std::string text = "player one\xE9";
  masked.Set(TextBuffer(text.c_str()));
  const TextBuffer& stored = masked.MaskedText();
  ASSERT_EQ(stored.Length(), text.size());
  const uint32_t offset = static_cast<uint32_t>(masked.Offset());
  for (size_t i = 0; i < text.size(); ++i) {
    // The position wraps at 256, so a text may start near the end of the permutation and go on
    // from its beginning.
    uint8_t expected = static_cast<uint8_t>(text[i]) ^ masked.Permutation()[(offset + i) & 0xFF];
    if (expected == 0) expected = kCipherZeroSubstitute;
    EXPECT_EQ(static_cast<uint8_t>(stored.Data()[i]), expected) << i;
  }
  // No zero byte may remain in the stored text, which is what the substitute is for.
  EXPECT_EQ(std::memchr(stored.Data(), 0, stored.Length()), nullptr);

  masked.Set(TextBuffer(""));
  EXPECT_EQ(masked.MaskedText().Length(), 0u);
}

TEST_F(Masked, StringEntryEqualToTheByteBecomesTheSubstitute) {
  MaskedString masked;
  // Masking a text whose bytes equal the entries it meets gives zeros; draw until the
  // offset is known, then build that text for the next draw.
  CipherRandom generator(static_cast<uint32_t>(masked.Seed()), 0);
  uint8_t key[256];
  // The replay has to consume the constructor's key bytes first, or the predicted offset would be
  // wrong.
  generator.NextBytes(key, 256);
  generator.Next(24);  // the constructor's store of the empty text
  const uint32_t next = static_cast<uint32_t>(generator.Next(24) >> 16);
  std::string text;
  for (uint32_t i = 0; i < 64; ++i) {
    const uint8_t entry = masked.Permutation()[(next + i) & 0xFF];
    // A byte equal to its entry masks to zero. A zero entry cannot be used this way, since a zero
    // byte would end the C string, so 1 goes in its place.
    if (entry != 0)
      text.push_back(static_cast<char>(entry));
    else
      text.push_back('\x01');
  }
  masked.Set(TextBuffer(text.c_str()));
  // Confirms the predicted offset first; with another one the text would not meet its matching
  // entries.
  ASSERT_EQ(static_cast<uint32_t>(masked.Offset()), next);
  size_t substitutes = 0;
  for (uint32_t i = 0; i < masked.MaskedText().Length(); ++i) {
    if (static_cast<uint8_t>(masked.MaskedText().Data()[i]) == kCipherZeroSubstitute) ++substitutes;
  }
  EXPECT_GE(substitutes, 63u);
}

TEST_F(Masked, StringServesAsTheReportCipher) {
  MaskedString cipher;
  cipher.Set(TextBuffer("secret"));
  StreamCipher plain;
  // Having stored a text, and so drawn an offset, must not change the enciphered result.
  const TextBuffer a = cipher.EncipherWithCrc(TextBuffer("a=1"), 3, TextBuffer("key"));
  const TextBuffer b = plain.EncipherWithCrc(TextBuffer("a=1"), 3, TextBuffer("key"));
  EXPECT_EQ(a.Str(), b.Str());
}

}  // namespace
