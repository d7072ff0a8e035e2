/*
 * Checks the shared scramble table, the in-place buffer scrambling, the keyed text scrambling and
 * the hexadecimal form. The scramblers XOR their input with the low seven bits of the table's
 * entries, repeating every 256 bytes. The buffer form starts at entry 0 and keeps zero results, so
 * running it twice restores the input; the text form starts at an offset taken from a key number
 * and replaces zeros with a substitute byte.
 */
#include "core/crypto/Scramble.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/crypto/CipherConstants.h"
#include "tests/core/crypto/CipherReference.h"

namespace {

std::vector<uint8_t> SharedEntries() {
  return std::vector<uint8_t>(SharedScrambleTable(), SharedScrambleTable() + 256);
}

// Copies by length rather than up to a terminator, so zero bytes count as well.
std::vector<uint8_t> Bytes(const TextBuffer& text) {
  return std::vector<uint8_t>(text.Data(), text.Data() + text.Length());
}

TEST(SharedScrambleTable, MatchesTheJdkReferenceOnceBuilt) {
  std::vector<uint8_t> expected;
  for (const CipherReferenceLine& line : LoadCipherReference()) {
    if (line.kind == "shared") expected = Entries(line);
  }
  // If the reference has no "shared" line the list stays empty and the test stops here.
  ASSERT_EQ(expected.size(), 256u);
  EXPECT_EQ(SharedEntries(), expected);
  // Both calls must give the same address: the table is built once and then reused.
  EXPECT_EQ(SharedScrambleTable(), SharedScrambleTable());
}

TEST(SharedScrambleTable, ThreadsRacingToTheFirstUseSeeOneTable) {
  // Sized before the threads start, because each one writes to its own element through a reference
  // that a growing vector would invalidate.
  std::vector<std::vector<uint8_t>> seen(8);
  std::vector<std::thread> threads;
  for (auto& copy : seen) {
    threads.emplace_back([&copy] {
      // 512 bytes run through the whole table twice, so a half-built table would show anywhere in
      // it.
      std::vector<uint8_t> bytes(512, 0x41);
      ScrambleBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
      copy = bytes;
    });
  }
  // All threads must have finished before their results are read.
  for (auto& thread : threads) thread.join();
  for (const auto& copy : seen) EXPECT_EQ(copy, seen[0]);
}

// The scrambled form of stored files must never change: this pins the seed, the key
// byte rule and the key stream's layout.
TEST(ScrambleBuffer, StoredFormIsFixed) {
  std::string text = "<players count=\"1\"/>";
  ScrambleBuffer(reinterpret_cast<uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
  std::string hex;
  for (char c : text) {
    char digits[3];
    // The cast keeps a byte above 127 from being widened as a negative number, which would print
    // more than two digits.
    std::snprintf(digits, sizeof digits, "%02X", static_cast<uint8_t>(c));
    hex += digits;
  }
  // The sixteenth byte is 00: the buffer form stores a zero result as it is, since a substitute
  // could not be reversed.
  EXPECT_EQ(hex, "687B47282A5C33363F7E51233F05540031650A5A");
  EXPECT_EQ(kCipherZeroSubstitute, 0x80);
}

TEST(ScrambleBuffer, IsItsOwnInverseAndKeepsTopBits) {
  std::vector<uint8_t> original(1000);
  // 37 is odd, so any 256 bytes in a row hold every byte value once.
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>(i * 37 + 11);
  std::vector<uint8_t> bytes = original;
  ScrambleBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_NE(bytes, original);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // The key bytes have a clear top bit, so XOR cannot change the top bit of the data.
    EXPECT_EQ(bytes[i] & 0x80, original[i] & 0x80) << i;
    // The key stream repeats every 256 bytes and is the shared table's key bytes.
    EXPECT_EQ(bytes[i] ^ original[i], SharedScrambleTable()[i % 256] & 0x7F) << i;
  }
  ScrambleBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(bytes, original);
}

TEST(ScrambleBuffer, EmptyNegativeAndNullDoNothing) {
  uint8_t byte = 0x55;
  ScrambleBuffer(&byte, 0);
  ScrambleBuffer(&byte, -1);
  ScrambleBuffer(&byte, INT32_MIN);
  // A null buffer is ignored even when the length is positive.
  ScrambleBuffer(nullptr, 16);
  EXPECT_EQ(byte, 0x55);
}

TEST(ScrambleText, RunsTheSharedStreamFromTheKeyNumbersMagnitude) {
  EXPECT_EQ(ScrambleText(5, TextBuffer("")).Length(), 0u);
  const std::string plain = "level=3&time=120&score=4500";
  for (int32_t key : {0, 1, -1, 255, 256, 1000, -1000, INT32_MAX, INT32_MIN}) {
    const TextBuffer result = ScrambleText(key, TextBuffer(plain.c_str()));
    ASSERT_EQ(result.Length(), plain.size()) << key;
    // The magnitude is taken in 64 bits because negating INT32_MIN overflows 32. Keys -1000 and
    // 1000 both start at 1000, which is entry 232.
    const uint32_t offset = static_cast<uint32_t>(key < 0 ? -static_cast<int64_t>(key) : key);
    for (size_t i = 0; i < plain.size(); ++i) {
      const uint8_t keyByte = SharedScrambleTable()[(offset + i) % 256] & 0x7F;
      EXPECT_EQ(static_cast<uint8_t>(result.Data()[i]), static_cast<uint8_t>(plain[i]) ^ keyByte);
    }
  }
  EXPECT_EQ(ScrambleText(-1000, TextBuffer(plain.c_str())).Str(),
            ScrambleText(1000, TextBuffer(plain.c_str())).Str());
  // The magnitude of INT32_MIN is 2^31, a multiple of 256, so it starts at entry 0 just as key 0
  // does.
  EXPECT_EQ(ScrambleText(INT32_MIN, TextBuffer(plain.c_str())).Str(),
            ScrambleText(0, TextBuffer(plain.c_str())).Str());
}

TEST(ScrambleText, ZeroResultsBecomeTheSubstitute) {
  // A text made of the key stream itself enciphers to zeros throughout.
  std::string stream;
  // 300 bytes from offset 7 go past the end of the table, so the wrap is covered too.
  for (uint32_t i = 0; i < 300; ++i) {
    stream.push_back(static_cast<char>(SharedScrambleTable()[(7 + i) % 256] & 0x7F));
  }
  // The key stream can itself contain zero bytes, which a C string would be cut off at.
  const TextBuffer result = ScrambleText(-7, BytesToTextBuffer(stream));
  EXPECT_EQ(Bytes(result), std::vector<uint8_t>(300, kCipherZeroSubstitute));
}

TEST(HexEncode, UpperCaseDigitsAndTheSubstituteAsZero) {
  EXPECT_EQ(HexEncode(TextBuffer("\n")).Str(), "0A");
  EXPECT_EQ(HexEncode(TextBuffer("")).Str(), "");
  std::string all;
  std::string expected;
  for (int v = 0; v < 256; ++v) {
    all.push_back(static_cast<char>(v));
    char digits[3];
    // The substitute 0x80 is written as 00, the same digits as a true zero byte; all other values
    // keep their own two digits.
    std::snprintf(digits, sizeof digits, "%02X", v == kCipherZeroSubstitute ? 0 : v);
    expected += digits;
  }
  EXPECT_EQ(HexEncode(BytesToTextBuffer(all)).Str(), expected);
}

// Every length up to a few blocks, at every alignment, against the byte-by-byte rule.
TEST(ScrambleBuffer, AgreesWithTheByteRule) {
  std::vector<uint8_t> bytes(1200);
  // 151 is odd, so the pattern runs through all byte values before it repeats.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 151 + 3);
  const uint8_t* table = SharedScrambleTable();
  for (size_t offset = 0; offset < 9; ++offset) {
    // Lengths go up by one as far as 7 and then by about a seventh: 7, 9, 11, 13, 15, 18.
    for (size_t length = 0; length + offset <= bytes.size(); length += 1 + length / 7) {
      std::vector<uint8_t> fast = bytes;
      ScrambleBuffer(fast.data() + offset, static_cast<int32_t>(length));
      std::vector<uint8_t> plain = bytes;
      // The key stream starts at the pointer passed in, so its index is i and not offset + i.
      for (size_t i = 0; i < length; ++i) plain[offset + i] ^= CipherKeyByte(table[i & 0xFF]);
      // Comparing the whole buffers also catches a write before or after the requested range.
      ASSERT_EQ(fast, plain) << length << " at " << offset;
    }
  }
}

}  // namespace
