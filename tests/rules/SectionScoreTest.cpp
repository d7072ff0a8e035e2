#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyValue.h"
#include "core/properties/PropertyVector.h"
#include "rules/SectionScore.h"

namespace {

class SectionScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalVariables::Create();
    ResetSectionScoreTable();
  }
  void TearDown() override {
    ResetSectionScoreTable();
    GlobalVariables::ReleaseInstance();
  }

  static void Store(const std::string& name, const std::vector<int32_t>& values) {
    Ref<PropertyVector> vector(new PropertyVector(name));
    for (int32_t value : values) {
      vector->Add(new PropertyValue("", std::to_string(value), std::string("Integer")));
    }
    GlobalVariables::StoreVector(vector.get());
  }

  // One section per percent, worth the percentage itself, so a score reads as the
  // percentage it was looked up with.
  static void StorePercentTable() {
    std::vector<int32_t> bounds;
    for (int32_t p = 1; p <= 100; ++p) bounds.push_back(p);
    Store("SCORE_SECTION_SIZE", bounds);
    Store("SCORE_SECTION_VALUE", bounds);
  }

  // The smallest whole percentage that is at least part / whole.
  static int32_t PercentRoundedUp(int32_t whole, int32_t part) {
    int32_t p = 0;
    while (static_cast<int64_t>(p) * whole < static_cast<int64_t>(part) * 100) ++p;
    return p;
  }
};

TEST_F(SectionScoreTest, PercentageIsTheShareOfTimeLeftRoundedUpExactly) {
  StorePercentTable();
  struct Case {
    int32_t whole, part, percentage;
  };
  // The shares of 10000 that floating point puts a hair above the whole percent, and
  // the rounding cases around them.
  for (const Case& c : std::vector<Case>{{10000, 700, 7},
                                         {10000, 1400, 14},
                                         {10000, 2800, 28},
                                         {10000, 5500, 55},
                                         {10000, 5600, 56},
                                         {10000, 701, 8},
                                         {10000, 1, 1},
                                         {10000, 10000, 100},
                                         {3, 1, 34},
                                         {7, 3, 43},
                                         {8000, 6000, 75}}) {
    EXPECT_EQ(GetSectionScore(c.whole, c.part, 1), c.percentage) << c.part << "/" << c.whole;
  }
  for (int32_t whole : {3, 7, 9999, 10000, 15000}) {
    for (int32_t part = 1; part <= whole; ++part) {
      ASSERT_EQ(GetSectionScore(whole, part, 1), PercentRoundedUp(whole, part))
          << part << "/" << whole;
    }
  }
}

TEST_F(SectionScoreTest, NoTimeLeftOrNoLimitScoresNothingAndMoreThanTheLimitScoresAsAll) {
  StorePercentTable();
  EXPECT_EQ(GetSectionScore(10000, 0, 3), 0);
  EXPECT_EQ(GetSectionScore(10000, -5, 3), 0);
  EXPECT_EQ(GetSectionScore(0, 100, 3), 0);
  EXPECT_EQ(GetSectionScore(-10, -5, 3), 0);
  EXPECT_EQ(GetSectionScore(10000, 12000, 1), 100);
  EXPECT_EQ(GetSectionScore(1, INT32_MAX, 1), 100);
  EXPECT_EQ(GetSectionScore(INT32_MAX, INT32_MAX - 1, 1), 100);
}

TEST_F(SectionScoreTest, SectionsAreAscendingUpperBoundsAndTheChainMultiplies) {
  Store("SCORE_SECTION_SIZE", {25, 50, 75, 100});
  Store("SCORE_SECTION_VALUE", {10, 20, 30, 50});
  struct Case {
    int32_t part, factor, score;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 10},
                                         {250, 1, 10},
                                         {251, 1, 20},
                                         {500, 2, 40},
                                         {501, 1, 30},
                                         {751, 3, 150},
                                         {1000, 4, 200}}) {
    EXPECT_EQ(GetSectionScore(1000, c.part, c.factor), c.score) << c.part;
  }
  // A chain long enough to leave the integers saturates.
  EXPECT_EQ(GetSectionScore(1000, 1000, INT32_MAX), INT32_MAX);
}

TEST_F(SectionScoreTest, PercentagesWithoutASectionOrAValueScoreNothing) {
  // The sizes stop at 50 %, and the value list is one short of the sizes.
  Store("SCORE_SECTION_SIZE", {20, 50});
  Store("SCORE_SECTION_VALUE", {7});
  EXPECT_EQ(GetSectionScore(100, 20, 1), 7);
  EXPECT_EQ(GetSectionScore(100, 21, 1), 0);
  EXPECT_EQ(GetSectionScore(100, 51, 1), 0);
  EXPECT_EQ(GetSectionScore(100, 100, 1), 0);
}

TEST_F(SectionScoreTest, MissingVectorsScoreNothing) {
  EXPECT_EQ(GetSectionScore(100, 100, 5), 0);
  ResetSectionScoreTable();
  Store("SCORE_SECTION_SIZE", {100});
  EXPECT_EQ(GetSectionScore(100, 100, 5), 0);
}

TEST_F(SectionScoreTest, TableIsTakenFromTheGlobalsOnTheFirstCallOnly) {
  Store("SCORE_SECTION_SIZE", {100});
  Store("SCORE_SECTION_VALUE", {10});
  EXPECT_EQ(GetSectionScore(100, 50, 1), 10);
  Store("SCORE_SECTION_VALUE", {99});
  EXPECT_EQ(GetSectionScore(100, 50, 1), 10);
  ResetSectionScoreTable();
  EXPECT_EQ(GetSectionScore(100, 50, 1), 99);
}

}  // namespace
