/*
 * Checks the random generator draw for draw against recorded JDK output and the C library's 48-bit
 * functions, then its edge cases: bounds, widths, byte fills and seeding. Several tests run two
 * generators from one seed and compare their states at the end, which shows how many draws an
 * operation took as well as what it answered. The last test follows the reference count of the
 * global generator as it is created, replaced and released.
 */
#include "core/crypto/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "os/winmm/Timer.h"

namespace {

// One line of the JDK reference file (see tests/data/random/RandomReference.java).
struct ReferenceLine {
  // Names the operation to repeat, such as "intn" or "bytes".
  std::string op;
  // The two halves of the seed, passed to the generator as they stand.
  uint32_t low = 0;
  uint32_t high = 0;
  // The bit width, bound or byte count, for the operations that take one.
  int32_t arg = 0;
  // The expected results in draw order, floating-point ones as their bit patterns.
  std::vector<int64_t> values;
};

std::vector<ReferenceLine> LoadReference() {
  std::ifstream file(ORBQUIZ_TEST_DATA "/random/reference.txt");
  std::vector<ReferenceLine> lines;
  std::string text;
  while (std::getline(file, text)) {
    std::istringstream in(text);
    ReferenceLine line;
    in >> line.op >> line.low >> line.high >> line.arg;
    // Reads until the line runs out, so a line may hold as many values as it likes.
    for (int64_t value; in >> value;) line.values.push_back(value);
    lines.push_back(line);
  }
  return lines;
}

// Draws with `random` what the reference line's operation drew.
std::vector<int64_t> Draw(Random& random, const ReferenceLine& line) {
  std::vector<int64_t> out;
  auto pushBytes = [&](int32_t count) {
    std::vector<uint8_t> bytes(count);
    random.NextBytes(bytes.data(), count);
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  // For the single-value operations, the number of recorded values says how many draws to make.
  const size_t count = line.values.size();
  if (line.op == "bytes") {
    pushBytes(line.arg);
  } else if (line.op == "mixed") {
    // All draws share one state, so this order must match the recorded one; swapping two lines
    // would change the values that follow.
    for (int i = 0; i < 4; ++i) {
      out.push_back(random.NextInt());
      out.push_back(random.NextInt(6));
      out.push_back(random.NextInt(1000000007));
      out.push_back(random.NextLong());
      out.push_back(random.NextBoolean() ? 1 : 0);
      // Comparing bit patterns demands exact equality, with no rounding tolerance.
      out.push_back(std::bit_cast<int32_t>(random.NextFloat()));
      out.push_back(std::bit_cast<int64_t>(random.NextDouble()));
      pushBytes(6);
    }
  } else {
    // An unknown operation adds nothing, so it cannot match a line that has values.
    for (size_t i = 0; i < count; ++i) {
      if (line.op == "next") out.push_back(random.Next(line.arg));
      if (line.op == "int") out.push_back(random.NextInt());
      if (line.op == "intn") out.push_back(random.NextInt(line.arg));
      if (line.op == "long") out.push_back(random.NextLong());
      if (line.op == "boolean") out.push_back(random.NextBoolean() ? 1 : 0);
      if (line.op == "float") out.push_back(std::bit_cast<int32_t>(random.NextFloat()));
      if (line.op == "double") out.push_back(std::bit_cast<int64_t>(random.NextDouble()));
    }
  }
  return out;
}

TEST(Random, EveryOperationMatchesTheJdkGenerator) {
  const std::vector<ReferenceLine> reference = LoadReference();
  // Without this, a missing or empty file would leave the loop below with nothing to check and the
  // test would pass.
  ASSERT_GT(reference.size(), 100u);
  for (const ReferenceLine& line : reference) {
    SCOPED_TRACE(line.op + " seed " + std::to_string(line.low) + "/" + std::to_string(line.high) +
                 " arg " + std::to_string(line.arg));
    // A new generator for each line keeps the lines independent of each other.
    Random random(line.low, line.high);
    EXPECT_EQ(Draw(random, line), line.values);
  }
}

TEST(Random, SignedAndUnsignedDrawsMatchTheCLibrary) {
  const uint32_t seeds[][2] = {{0, 0}, {42, 0}, {0xFFFFFFFF, 0xFFFFFFFF}, {0xDEADBEEF, 0x1234}};
  for (const auto& seed : seeds) {
    // jrand48 and nrand48 keep the 48-bit state as three 16-bit words, lowest first.
    const uint64_t state = ScrambleRandomSeed(seed[0], seed[1]);
    unsigned short words[3] = {static_cast<unsigned short>(state),
                               static_cast<unsigned short>(state >> 16),
                               static_cast<unsigned short>(state >> 32)};
    // Both library functions advance their words in place, so each needs its own copy of the
    // starting state.
    unsigned short unsignedWords[3] = {words[0], words[1], words[2]};
    Random random(seed[0], seed[1]);
    Random halves(seed[0], seed[1]);
    for (int i = 0; i < 10000; ++i) {
      // Both take the top bits of the same state: jrand48 gives 32 as a signed number, nrand48
      // gives 31 and is never negative.
      ASSERT_EQ(random.Next(32), static_cast<int32_t>(jrand48(words))) << i;
      ASSERT_EQ(halves.Next(31), static_cast<int32_t>(nrand48(unsignedWords))) << i;
    }
  }
}

TEST(Random, KnownValuesOfTheZeroSeed) {
  Random random(0, 0);
  // Scrambling XORs the seed with this constant, so seed 0 leaves the constant itself.
  EXPECT_EQ(random.Seed(), 0x5DEECE66Du);
  EXPECT_EQ(random.NextInt(), -1155484576);
  EXPECT_EQ(random.NextInt(), -723955400);
  EXPECT_EQ(Random(42, 0).NextInt(), -1170105035);
  // These are the top 31 bits of the first draw above: -1155484576 is 3139482720 unsigned, and
  // half of that is 1569741360.
  EXPECT_EQ(Random(0, 0).Next(31), 1569741360);
}

TEST(Random, SetSeedRestartsTheSequence) {
  Random random(7, 3);
  const int64_t first = random.NextLong();
  // Moves the state further on, so that only a real restart can bring back the first value.
  random.NextDouble();
  random.SetSeed(7, 3);
  EXPECT_EQ(random.NextLong(), first);
}

TEST(Random, BoundedDrawsStayInRange) {
  Random random(99, 0);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(random.NextInt(1), 0);
    const int32_t die = random.NextInt(6);
    EXPECT_GE(die, 0);
    EXPECT_LT(die, 6);
    // The largest possible bound, which takes in nearly all of the 31-bit range.
    const int32_t wide = random.NextInt(0x7FFFFFFF);
    EXPECT_GE(wide, 0);
    const float f = random.NextFloat();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
    const double d = random.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
}

TEST(Random, PowerOfTwoBoundTakesOneDrawEach) {
  Random bounded(5, 5);
  Random plain(5, 5);
  for (int i = 0; i < 100; ++i) {
    // For a bound of 8 the answer is the top three of the 31 bits, hence the shift by 28.
    EXPECT_EQ(bounded.NextInt(8), plain.Next(31) >> 28);
  }
  // Equal states prove that each bounded call took one draw, with no retries.
  EXPECT_EQ(bounded.Seed(), plain.Seed());
}

TEST(Random, BoundsOfZeroOrBelowAnswerZeroWithoutDrawing) {
  Random random(1, 2);
  const uint64_t before = random.Seed();
  for (int32_t n : {0, -1, -6, INT32_MIN}) EXPECT_EQ(random.NextInt(n), 0) << n;
  // An unchanged state shows that the refused bounds used up no draw.
  EXPECT_EQ(random.Seed(), before);
}

TEST(Random, WidthsOutsideTheRangeAreClamped) {
  Random random(3, 0);
  Random reference(3, 0);
  // A width of 40 acts as 32, and widths of 0 and -5 act as 1; each call still advances the state
  // by one draw.
  EXPECT_EQ(random.Next(40), reference.Next(32));
  EXPECT_EQ(random.Next(0), reference.Next(1));
  EXPECT_EQ(random.Next(-5), reference.Next(1));
}

TEST(Random, ByteFillUsesTheLowBytesOfTheLastDraw) {
  Random random(11, 0);
  Random words(11, 0);
  // One byte longer than the fill, so that a write past the end would show in the last byte.
  uint8_t bytes[7] = {};
  uint8_t guard = 0xAA;
  random.NextBytes(bytes, 6);
  const uint32_t first = static_cast<uint32_t>(words.Next(32));
  const uint32_t second = static_cast<uint32_t>(words.Next(32));
  // Each draw supplies four bytes, lowest first. Six bytes need two draws, and the upper two bytes
  // of the second are thrown away.
  const uint8_t expected[6] = {
      static_cast<uint8_t>(first),       static_cast<uint8_t>(first >> 8),
      static_cast<uint8_t>(first >> 16), static_cast<uint8_t>(first >> 24),
      static_cast<uint8_t>(second),      static_cast<uint8_t>(second >> 8)};
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), std::vector<uint8_t>(expected, expected + 6));
  EXPECT_EQ(bytes[6], 0);
  EXPECT_EQ(random.Seed(), words.Seed());
  // Neither an empty fill nor a null target may write or draw.
  random.NextBytes(&guard, 0);
  random.NextBytes(nullptr, 4);
  EXPECT_EQ(guard, 0xAA);
  EXPECT_EQ(random.Seed(), words.Seed());
}

TEST(CipherRandom, DrawsWhatRandomDraws) {
  CipherRandom cipher(0x89ABCDEF, 0xFFFFFFFF);
  Random random(0x89ABCDEF, 0xFFFFFFFF);
  for (int bits = 1; bits <= 32; ++bits) EXPECT_EQ(cipher.Next(bits), random.Next(bits));
  // 257 bytes take 64 full draws and a single byte of the 65th, so the partial last draw is
  // compared too.
  uint8_t a[257], b[257];
  cipher.NextBytes(a, 257);
  random.NextBytes(b, 257);
  EXPECT_EQ(std::vector<uint8_t>(a, a + 257), std::vector<uint8_t>(b, b + 257));
}

TEST(Random, GlobalIsSeededFromTheClockAndReleased) {
  // The top bit is set to show that the time is taken as unsigned: the high half of the seed must
  // be 0, not a sign extension.
  SetTimeSourceForTesting([] { return 0x80000001u; });
  Random* global = Random::CreateGlobal();
  SetTimeSourceForTesting(nullptr);
  ASSERT_EQ(Random::Global(), global);
  EXPECT_EQ(global->RefCount(), 1);
  EXPECT_EQ(global->Seed(), ScrambleRandomSeed(0x80000001u, 0));
  // Raises the count to two, so the object outlives its replacement.
  Ref<Random> kept(global);
  Random::CreateGlobal();  // replaces the first, which our reference keeps alive
  EXPECT_NE(Random::Global(), global);
  // The replacement gave up the global's reference, leaving only the one held here.
  EXPECT_EQ(global->RefCount(), 1);
  Random::ReleaseGlobal();
  EXPECT_EQ(Random::Global(), nullptr);
  Random::ReleaseGlobal();  // a second release is harmless
}

}  // namespace
