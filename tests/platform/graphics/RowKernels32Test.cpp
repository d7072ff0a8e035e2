/*
 * Each vector set of row kernels is held to the scalar set, pixel for pixel. The fixture picks the
 * set from the test parameter and supplies random pixels, alphas and row shapes. The tests then
 * run both sets on equal copies of a row and compare the complete rows, including the pixels
 * around the run. A set that the processor lacks is skipped before it is dereferenced.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/graphics/RowKernels32.h"

namespace {

// Rows of every length up to 70 at every start offset within a 16-byte block, random
// pixels (transparent, opaque and partial alphas all common) and alphas that include the
// special values: the vector set must give the scalar set's pixels exactly.
class RowKernels32Test : public ::testing::TestWithParam<const char*> {
 protected:
  // The vector set under test; the test is skipped where the processor lacks it.
  const RowKernels32* Fast() {
    const std::string name = GetParam();
    if (name == "sse2") return Sse2RowKernels32();
    if (name == "avx2") return Avx2RowKernels32();
    if (name == "avx512") return Avx512RowKernels32();
    // The name "chosen" ends up here and tests the set picked at run time. Any misspelt name would
    // do so too, without a failure.
    return &FastRowKernels32();
  }

  uint32_t Pixel() {
    uint32_t pixel = word_(random_);
    // Kinds 3 and 4 both reach the default, so about two pixels in five keep a random alpha. Alpha
    // 0xFE is there because it sits next to opaque, where a shortcut that is off by one shows up.
    switch (kind_(random_)) {
      case 0:
        return pixel & 0x00FFFFFF;
      case 1:
        return pixel | 0xFF000000;
      case 2:
        return (pixel & 0x00FFFFFF) | 0xFE000000;
      default:
        return pixel;
    }
  }
  int32_t Alpha() {
    static const int32_t kSpecial[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    // Half of the values come from the table. The 9 is its length and must change with it.
    return coin_(random_) ? kSpecial[random_() % 9] : static_cast<int32_t>(random_() % 256);
  }
  std::vector<uint32_t> Row(size_t count) {
    std::vector<uint32_t> row(count);
    for (uint32_t& pixel : row) pixel = Pixel();
    return row;
  }

  template <class Run>
  void ForEveryShape(Run run) {
    // Four offsets of 4-byte pixels cover each pixel position in a 16-byte block. With 71 lengths
    // and 6 repeats this makes 1704 runs, and length 0 must leave the row alone.
    for (int32_t count = 0; count <= 70; ++count)
      for (int32_t offset = 0; offset < 4; ++offset)
        for (int repeat = 0; repeat < 6; ++repeat) run(count, offset);
  }

  // The fixture is built anew for each test, so each one starts from the same seed and a failing
  // shape comes back on the next run.
  std::mt19937 random_{11};
  std::uniform_int_distribution<uint32_t> word_;
  std::uniform_int_distribution<int> kind_{0, 4};
  std::uniform_int_distribution<int> coin_{0, 1};
};

TEST_P(RowKernels32Test, TargetOnlyKernelsMatchTheScalarRules) {
  const RowKernels32& scalar = ScalarRowKernels32();
  if (Fast() == nullptr) GTEST_SKIP() << GetParam() << " not available";
  const RowKernels32& fast = *Fast();
  // An ASSERT inside the lambda leaves only the lambda, so the remaining shapes still run after a
  // failure.
  ForEveryShape([&](int32_t count, int32_t offset) {
    // The 4 extra pixels leave room for an offset of up to 3 and at least one pixel after the run.
    // Since the whole row is compared, a write before or after the run is caught.
    std::vector<uint32_t> expected = Row(count + 4), got = expected;
    const uint32_t colour = Pixel();
    const int32_t alpha = Alpha();
    scalar.fillColour(expected.data() + offset, count, colour);
    fast.fillColour(got.data() + offset, count, colour);
    ASSERT_EQ(got, expected) << "fill " << count << " " << offset;
    // The rows are not refilled between the kernels. That works because the assertion before has
    // shown them equal.
    scalar.blendColour(expected.data() + offset, count, colour, alpha);
    fast.blendColour(got.data() + offset, count, colour, alpha);
    ASSERT_EQ(got, expected) << "blend " << count << " " << offset << " " << alpha;
    std::vector<uint8_t> mask(count + 4);
    // About a quarter of the mask is 0, a quarter 255 and the rest random, so skipped, full and
    // partial pixels mix within one row.
    for (uint8_t& m : mask) m = coin_(random_) ? (coin_(random_) ? 0 : 255) : random_() % 256;
    scalar.fillMask(expected.data() + offset, mask.data() + offset, count, colour, alpha);
    fast.fillMask(got.data() + offset, mask.data() + offset, count, colour, alpha);
    ASSERT_EQ(got, expected) << "mask " << count << " " << offset << " " << alpha;
  });
}

TEST_P(RowKernels32Test, ImageKernelsMatchTheScalarRules) {
  const RowKernels32& scalar = ScalarRowKernels32();
  if (Fast() == nullptr) GTEST_SKIP() << GetParam() << " not available";
  const RowKernels32& fast = *Fast();
  ForEveryShape([&](int32_t count, int32_t offset) {
    const std::vector<uint32_t> source = Row(count + 4);
    // The source offset is drawn separately from the target offset, so the two rows are often
    // aligned differently.
    const int32_t sourceOffset = static_cast<int32_t>(random_() % 4);
    const uint32_t* from = source.data() + sourceOffset;
    const int32_t alpha = Alpha();
    std::vector<uint32_t> expected = Row(count + 4), got = expected;
    scalar.copyColour(expected.data() + offset, from, count);
    fast.copyColour(got.data() + offset, from, count);
    ASSERT_EQ(got, expected) << "copy " << count;
    // A fresh target is needed because the copy has just overwritten the run with source pixels.
    expected = got = Row(count + 4);
    scalar.blendConstant(expected.data() + offset, from, count, alpha);
    fast.blendConstant(got.data() + offset, from, count, alpha);
    ASSERT_EQ(got, expected) << "constant " << count << " " << alpha;
    expected = got = Row(count + 4);
    scalar.blendPerPixel(expected.data() + offset, from, count, alpha);
    fast.blendPerPixel(got.data() + offset, from, count, alpha);
    ASSERT_EQ(got, expected) << "per pixel " << count << " " << alpha;
  });
}

TEST_P(RowKernels32Test, RunsOfOneKindTakeTheShortcutsWithTheSameResult) {
  const RowKernels32& scalar = ScalarRowKernels32();
  if (Fast() == nullptr) GTEST_SKIP() << GetParam() << " not available";
  const RowKernels32& fast = *Fast();
  // Random rows seldom hold a full register of pixels with one alpha, so whole rows of
  // transparent, nearly opaque and opaque pixels are built here.
  for (uint32_t alphaByte : {0x00u, 0xFEu, 0xFFu}) {
    for (int32_t alpha : {128, 255}) {
      // 37 is not a multiple of 4, 8 or 16 pixels, so each register width has a remainder to
      // handle as well.
      std::vector<uint32_t> source = Row(37);
      for (uint32_t& pixel : source) pixel = (pixel & 0x00FFFFFF) | alphaByte << 24;
      std::vector<uint32_t> expected = Row(37), got = expected;
      scalar.blendPerPixel(expected.data(), source.data(), 37, alpha);
      fast.blendPerPixel(got.data(), source.data(), 37, alpha);
      ASSERT_EQ(got, expected) << alphaByte << " " << alpha;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EverySet, RowKernels32Test,
                         ::testing::Values("sse2", "avx2", "avx512", "chosen"));

}  // namespace
