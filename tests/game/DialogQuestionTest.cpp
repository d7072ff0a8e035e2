// The question box: the answers appear, one click or the clock decides, the result and
// the score reach the player when the box has gone, and the deck moves on.

#include <gtest/gtest.h>

#include "rules/GamePlayer.h"
#include "rules/SectionScore.h"
#include "rules/TuningConstants.h"
#include "tests/game/QuestionDialogFixtures.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

const std::vector<std::u16string> kFour = {u"right", u"wrong a", u"wrong b", u"wrong c"};

}  // namespace

TEST_F(QuestionDialogTest, ARightClickScoresByTheTimeLeftAndReachesThePlayerOnClose) {
  StartGame();
  Ref<Question> question = MakeQuestion(2, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  EXPECT_EQ(QuestionTimeLimit, 10000);
  ASSERT_TRUE(RunUntilAnswering());
  Run(1000);
  const int32_t left = QuestionTimeLeft;
  EXPECT_LT(left, 10000);
  Click(dialog->GetRightPosition());
  EXPECT_FALSE(QuestionTimeRunning);
  EXPECT_EQ(dialog->GetResult(), 0);
  const int32_t expected = GetSectionScore(10000, left, 1);
  EXPECT_EQ(dialog->GetScore(), expected);
  EXPECT_TRUE(answers->lines.empty()) << "nothing is handed over before the box has gone";
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(answers->lines, std::vector<std::string>{"38 0 " + std::to_string(expected)});
  EXPECT_EQ(profile->GetDeckPosition(2), 1);
}

struct MissCase {
  bool click;
  const char* expected;
};

class QuestionMissTest : public QuestionDialogTest,
                         public ::testing::WithParamInterface<MissCase> {};

TEST_P(QuestionMissTest, AWrongClickOrATimeOutScoresNothing) {
  StartGame();
  Ref<Question> question = MakeQuestion(0, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  if (GetParam().click) Click((dialog->GetRightPosition() + 1) % 4);
  ASSERT_TRUE(RunUntilClosed("DIALOG_QUESTION_TIMEATTACK", 30000));
  EXPECT_EQ(answers->lines, std::vector<std::string>{GetParam().expected});
  EXPECT_EQ(profile->GetDeckPosition(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Misses, QuestionMissTest,
                         ::testing::Values(MissCase{true, "38 1 0"}, MissCase{false, "38 2 0"}));
