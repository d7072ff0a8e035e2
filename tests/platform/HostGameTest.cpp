/*
 * Checks how a game reads its start-up parameters from the host and turns them into strings and
 * booleans. The fake host keeps a table of values and notes the buffer size of each query. The
 * game asks once to learn the length and again for the text, and uses the caller's default when
 * nothing usable comes back.
 */
#include <gtest/gtest.h>

#include "platform/HostGame.h"
#include "tests/platform/PlatformFixtures.h"

namespace {

class ParameterGame final : public HostGame {
 public:
  void OnHostNotification(int32_t, int32_t) override {}
  void Frame() override {}
};

struct BoolCase {
  const char* value;  // null: the host does not know the parameter
  bool defaultValue;
  bool expected;
};

class HostParameters : public ::testing::Test {
 protected:
  void SetUp() override { game.Init(&host, nullptr, "game", 640, 480); }
  // Declared before the game, so it is destroyed after it and the game's host pointer stays valid.
  FakeHost host;
  ParameterGame game;
};

}  // namespace

TEST_F(HostParameters, AreQueriedTwiceFirstWithRoomThenAtTheirLength) {
  host.parameters["adUrl"] = "http://example.invalid/ad";
  std::string value;
  EXPECT_EQ(game.QueryParameter("adUrl", &value), 25);
  EXPECT_EQ(value, "http://example.invalid/ad");
  // The first buffer has a fixed 16384 bytes. The second has the 25 characters reported by the
  // first query.
  EXPECT_EQ(host.bufferSizes, (std::vector<size_t>{16384, 25}));
  EXPECT_EQ(game.GetStringParameter("gameID", "fallback"), "fallback");
  EXPECT_EQ(host.bufferSizes.back(), 0u);  // unknown: the second query gets an empty buffer
}

TEST_F(HostParameters, LongerValuesGetABufferOfExactlyTheReportedLength) {
  // Longer than the first buffer, so the complete text can only come from the second query.
  host.parameters["documentbase"] = std::string(20000, 'x');
  std::string value;
  EXPECT_EQ(game.QueryParameter("documentbase", &value), 20000);
  EXPECT_EQ(value.size(), 20000u);
  EXPECT_EQ(host.bufferSizes, (std::vector<size_t>{16384, 20000}));
}

TEST_F(HostParameters, TextsAreCutAtTheReportedLengthAndTheFirstNul) {
  host.parameters["noscores"] = "true";
  // "true" is now reported as 5 characters. The extra NUL must be cut off, or the exact word
  // comparison would fail.
  host.reportExtra = 1;  // counts the NUL
  EXPECT_TRUE(game.GetBoolParameter("noscores", false));
  // The explicit length keeps the characters after the NUL, which a plain literal would lose.
  host.parameters["visitID"] = std::string("ab\0cd", 5);
  host.reportExtra = 0;
  EXPECT_EQ(game.GetStringParameter("visitID", "d"), "ab");
  // A text that starts with a NUL is empty after the cut and counts as missing.
  host.parameters["visitID"] = std::string(3, '\0');
  EXPECT_EQ(game.GetStringParameter("visitID", "default"), "default");
}

TEST_F(HostParameters, WithoutAHostEverythingIsTheDefault) {
  // Init is not called, so this game has no host to ask.
  ParameterGame alone;
  EXPECT_EQ(alone.GetStringParameter("country", "de"), "de");
  EXPECT_TRUE(alone.GetBoolParameter("showAds", true));
}

class HostBoolParameters : public HostParameters, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(HostBoolParameters, TakeOnlyTheExactWords) {
  const BoolCase& param = GetParam();
  if (param.value != nullptr) host.parameters["showAds"] = param.value;
  EXPECT_EQ(game.GetBoolParameter("showAds", param.defaultValue), param.expected);
}

// Recognised words are paired with the opposite default, so only real parsing can pass. For the
// others the default must come back: "Off" with true stays true, because case and spaces matter.
INSTANTIATE_TEST_SUITE_P(
    Words, HostBoolParameters,
    ::testing::Values(BoolCase{"true", false, true}, BoolCase{"yes", false, true},
                      BoolCase{"on", false, true}, BoolCase{"1", false, true},
                      BoolCase{"false", true, false}, BoolCase{"no", true, false},
                      BoolCase{"off", true, false}, BoolCase{"0", true, false},
                      BoolCase{"TRUE", false, false}, BoolCase{" yes", false, false},
                      BoolCase{"Off", true, true}, BoolCase{"", true, true},
                      BoolCase{nullptr, false, false}));
