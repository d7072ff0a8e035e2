// The question box: the answers appear, one click or the clock decides, the result and
// the score reach the player when the box has gone, and the deck moves on.

#include <gtest/gtest.h>

#include <set>

#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyValue.h"
#include "core/properties/PropertyVector.h"
#include "game/scenes/UIWedge.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/SectionScore.h"
#include "rules/TuningConstants.h"
#include "tests/game/QuestionDialogFixtures.h"
#include "ui/Button.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"
#include "ui/ModifierCallback.h"
#include "ui/Scene.h"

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

TEST_F(QuestionDialogTest, TheTimeLimitFollowsTheDifficultyWithTheNormalOneForAnyOther) {
  StartGame();
  struct Case {
    int32_t difficulty;
    int32_t limit;
  };
  for (const Case& c : {Case{0, 10000}, Case{1, 5000}, Case{2, 10000}, Case{-1, 10000}}) {
    GameController::Instance()->GetRules()->difficulty = c.difficulty;
    Ref<DialogQuestionTimeAttack> box(
        DialogStore::Instance()->CreateDialogAs<DialogQuestionTimeAttack>(
            "DIALOG_QUESTION_TIMEATTACK"));
    ASSERT_TRUE(box);
    EXPECT_EQ(QuestionTimeLimit, c.limit) << c.difficulty;
    EXPECT_EQ(QuestionTimeLeft, c.limit);
    EXPECT_TRUE(QuestionTimeOutEnabled);
  }
}

TEST_F(QuestionDialogTest, AnEmptySlotTakesNoRoomButKeepsItsStepOfTheFadeIn) {
  StartGame();
  Ref<Question> question = MakeQuestion(1, {u"right", u"wrong", u".", u"other"});
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  std::vector<int32_t> ys;
  int hidden = 0;
  for (int p = 0; p < 4; ++p) {
    Button* button = dialog->GetAnswerButton(p);
    const bool empty =
        question->GetAnswer(dialog->GetAnswerOrder()[static_cast<size_t>(p)]) == u".";
    EXPECT_EQ(button->IsVisible(), !empty) << p;
    EXPECT_EQ(button->IsEnabled(), !empty) << p;
    if (empty) {
      ++hidden;
    } else {
      ys.push_back(button->GetY());
    }
  }
  EXPECT_EQ(hidden, 1);
  ASSERT_EQ(ys.size(), 3u);
  // Packed: buttons 30 high and ANSWER_OFFSET 6 apart, starting below the question's
  // band (y 40, QUESTION_HEIGHT 64, QUESTION_OFFSET 12) by half a button.
  EXPECT_EQ(ys[0], 40 + 64 + 12 + 15);
  EXPECT_EQ(ys[1] - ys[0], 36);
  EXPECT_EQ(ys[2] - ys[1], 36);
}

TEST_F(QuestionDialogTest, TheRightAnswerIsShownEvenAsAnEmptySlot) {
  StartGame();
  Ref<Question> question = MakeQuestion(1, {u".", u"wrong"});
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  EXPECT_TRUE(dialog->GetAnswerButton(dialog->GetRightPosition())->IsVisible());
  EXPECT_FALSE(dialog->GetAnswerButton(2)->IsVisible()) << "only the question's two answers";
}

TEST_F(QuestionDialogTest, ExtraAnswersAreLeftOutAndForeignClicksIgnored) {
  StartGame();
  Ref<Question> question = MakeQuestion(3, {u"a", u"b", u"c", u"d", u"e", u"f"});
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  EXPECT_EQ(DialogQuestion::AnswerCount(), 4);
  EXPECT_EQ(dialog->GetAnswerOrder().size(), 4u);
  // Whatever is not one of the live buttons answers nothing.
  Ref<Button> stranger(new Button(nullptr));
  DialogQuestion::OnAnswerClicked(dialog, stranger.get());
  DialogQuestion::OnAnswerClicked(dialog, nullptr);
  DialogQuestion::OnAnswerClicked(dialog, dialog->GetQuestionLabel());
  EXPECT_EQ(dialog->GetResult(), -1);
  EXPECT_TRUE(QuestionTimeRunning);
  // One answer per question: a second click changes nothing.
  Click(dialog->GetRightPosition());
  Click((dialog->GetRightPosition() + 1) % 4);
  EXPECT_EQ(dialog->GetResult(), 0);
  EXPECT_EQ(dialog->GetClickedPosition(), dialog->GetRightPosition());
}

TEST_F(QuestionDialogTest, AQuestionWithoutAnswersEndsAsATimeOut) {
  StartGame();
  Ref<Question> question = MakeQuestion(3, {});
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(answers->lines, std::vector<std::string>{"38 2 0"});
}

TEST_F(QuestionDialogTest, EveryOrderOfTheAnswersCanOccur) {
  StartGame();
  for (int n = 2; n <= 4; ++n) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < n; ++i) texts.push_back(std::u16string(1, static_cast<char16_t>(u'a' + i)));
    std::set<std::vector<int32_t>> seen;
    for (int draw = 0; draw < 400; ++draw) {
      Ref<DialogQuestionTimeAttack> box(
          DialogStore::Instance()->CreateDialogAs<DialogQuestionTimeAttack>(
              "DIALOG_QUESTION_TIMEATTACK"));
      CurrentQuestion = MakeQuestion(0, texts);
      box->Layout();
      const std::vector<int32_t>& order = box->GetAnswerOrder();
      ASSERT_EQ(order.size(), static_cast<size_t>(n));
      EXPECT_EQ(order[static_cast<size_t>(box->GetRightPosition())], 0);
      seen.insert(order);
    }
    const size_t permutations = n == 2 ? 2 : n == 3 ? 6 : 24;
    EXPECT_EQ(seen.size(), permutations) << n << " answers";
  }
}

TEST_F(QuestionDialogTest, TheClockStandsStillWhileTheGameIsPaused) {
  StartGame();
  Ref<Question> question = MakeQuestion(2, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  const int32_t left = QuestionTimeLeft;
  GameController::Instance()->PauseGame();
  Run(2000);
  EXPECT_EQ(QuestionTimeLeft, left);
  GameController::Instance()->ResumeGame();
  Run(160);
  EXPECT_EQ(QuestionTimeLeft, left - 160);
  EXPECT_EQ(QuestionTimePassed, 10000 - left + 160);
}

TEST_F(QuestionDialogTest, TheTimeBarShowsTheShareLeftAndIsEmptyAfterATimeOut) {
  StartGame();
  Ref<Question> question = MakeQuestion(2, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  Sprite* bar = dialog->GetTimeBar();
  ASSERT_TRUE(RunUntilAnswering());
  struct Case {
    int32_t limit;
    int32_t left;
    int32_t width;
  };
  // The bar is 300 wide, anchored at its top middle at x 200.
  for (const Case& c : {Case{10000, 10000, 300}, Case{10000, 2500, 75}, Case{10000, -40, 0},
                        Case{10000, 12000, 300}, Case{0, 100, 0}}) {
    QuestionTimeLimit = c.limit;
    QuestionTimeLeft = c.left;
    dialog->UpdateTimeBar();
    ASSERT_TRUE(bar->GetClipRect().has_value());
    EXPECT_EQ(bar->GetClipRect()->x, 50) << c.left;
    EXPECT_EQ(bar->GetClipRect()->y, 330);
    EXPECT_EQ(bar->GetClipRect()->width, c.width) << c.limit << " " << c.left;
  }
}

TEST_F(QuestionDialogTest, TheBarBlinksAndTheClockTicksFromFortyPercentOn) {
  StartGame();
  Ref<Question> question = MakeQuestion(2, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  Sprite* bar = dialog->GetTimeBar();
  // Just above 40 %: nothing yet.
  QuestionTimeRunning = false;
  QuestionTimeLeft = 4001;
  dialog->Update(16);
  EXPECT_EQ(bar->ModifierCount(), 0);
  EXPECT_EQ(dialog->GetRunningOutCounter(), 1000);
  // Exactly 40 %: the blink starts once and the first tick plays at once.
  QuestionTimeLeft = 4000;
  dialog->Update(16);
  dialog->Update(16);
  EXPECT_EQ(bar->ModifierCount(), 1);
  EXPECT_EQ(dialog->GetRunningOutCounter(), 32);
  // Later ticks carry the remainder: a long frame does not shift the rhythm.
  dialog->SetRunningOutCounter(990);
  dialog->Update(100);
  EXPECT_EQ(dialog->GetRunningOutCounter(), 1090);
  dialog->Update(16);
  EXPECT_EQ(dialog->GetRunningOutCounter(), 90 + 16);
  // The evaluation stops the blinking, at full alpha.
  QuestionTimeRunning = true;
  Click(dialog->GetRightPosition());
  EXPECT_EQ(bar->ModifierCount(), 0);
  EXPECT_EQ(bar->GetAlpha(), 255);
}

TEST_F(QuestionDialogTest, AChainOfRightAnswersMultipliesTheScoreAndShowsItsMultiplier) {
  StartGame();
  // Data text is no format: only the first integer conversion is filled in.
  Ref<PropertyValue> text(
      new PropertyValue("TEXT_QUESTION_CHAINBONUS", "Chain %s x%d %n%d", Typing::Untyped));
  GlobalVariables::StoreText(text.get());
  Player()->CountAnswer(AnswerRight, 0);
  Player()->CountAnswer(AnswerRight, 0);
  Ref<Question> question = MakeQuestion(2, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  const int32_t left = QuestionTimeLeft;
  Click(dialog->GetRightPosition());
  const int32_t score = GetSectionScore(10000, left, 3);
  EXPECT_EQ(dialog->GetScore(), score);
  EXPECT_EQ(dialog->GetScoreFloater()->GetText(), u"+" + IntToWString(score / 3));
  EXPECT_EQ(dialog->GetChainFloater()->GetText(), u"Chain %s x3 %n%d");
  EXPECT_EQ(dialog->GetHoldTime(), 200 + 800 + 2500);
  // The chain floater hands over to the score floater, which then shows the whole score.
  // It starts after the click sprite (1000 ms) and the hold (1000 ms), rises and holds
  // (200 + 800 ms), grows back to the score (150 ms) and waits 100 ms.
  Run(3600);
  EXPECT_EQ(dialog->GetScoreFloater()->GetText(), u"+" + IntToWString(score));
  ASSERT_TRUE(RunUntilClosed());
  EXPECT_EQ(answers->lines, std::vector<std::string>{"38 0 " + std::to_string(score)});
}

TEST_F(QuestionDialogTest, AFirstRightAnswerShowsNoChainAndHoldsForTheFloater) {
  StartGame();
  Ref<Question> question = MakeQuestion(2, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  Click(dialog->GetRightPosition());
  EXPECT_EQ(dialog->GetHoldTime(), 200 + 800);
  EXPECT_EQ(dialog->GetScoreFloater()->GetText(), u"+" + IntToWString(dialog->GetScore()));
  Run(2000);
  EXPECT_FALSE(dialog->GetChainFloater()->IsVisible());
}

TEST_F(QuestionDialogTest, ATimeOutLeavesTheClickedPositionAndItsSpritesAlone) {
  StartGame(1);
  Ref<Question> question = MakeQuestion(2, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  Run(5000);
  EXPECT_EQ(dialog->GetResult(), 2);
  EXPECT_EQ(dialog->GetClickedPosition(), -1);
  EXPECT_EQ(dialog->GetClickSprite()->ModifierCount(), 0);
  EXPECT_EQ(dialog->GetWrongSprite()->ModifierCount(), 0);
  EXPECT_EQ(dialog->GetHoldTime(), 800);
  Run(400);
  EXPECT_TRUE(dialog->GetTimeOutFloater()->IsVisible());
}

TEST_F(QuestionDialogTest, ABoxDroppedUnansweredReportsNothingButMovesTheDeckOn) {
  StartGame();
  Ref<Question> question = MakeQuestion(4, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  const int32_t state = Player()->GetStateMachine()->GetState();
  {
    const Ref<Dialog> keep(dialog);
    Scene::HideDialog(scene, dialog);
    Scene::RemoveDialog(scene, "DIALOG_QUESTION_TIMEATTACK");
  }
  dialog = nullptr;
  Frame();
  EXPECT_TRUE(answers->lines.empty());
  EXPECT_EQ(Player()->GetStateMachine()->GetState(), state);
  EXPECT_EQ(profile->GetDeckPosition(4), 1);
}

TEST_F(QuestionDialogTest, TheBonusRoundsBoxEndsTheGameInsteadOfAnswering) {
  StartGame();
  Ref<Question> question = MakeQuestion(4, kFour);
  dialog = ObjectCast<DialogQuestionTimeAttack>(
      Scene::GetDialog(scene, "DIALOG_QUESTION_TIMEATTACK", true, "DIALOG_BONUS"));
  ASSERT_NE(dialog, nullptr);
  CurrentQuestion = question;
  Scene::ShowDialog(scene, dialog);
  ASSERT_TRUE(RunUntilAnswering());
  Click(dialog->GetRightPosition());
  ASSERT_TRUE(RunUntilClosed("DIALOG_BONUS"));
  EXPECT_TRUE(answers->lines.empty());
  EXPECT_EQ(GameController::Instance()->GetStateMachine()->GetState(), GameStateOver);
  EXPECT_EQ(profile->GetDeckPosition(4), 0) << "the bonus round counts its own answers";
}

TEST_F(QuestionDialogTest, WithoutAGameTheBoxIsMadeAndDestroyedWithoutCommitting) {
  Ref<Question> question = MakeQuestion(4, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  EXPECT_EQ(QuestionTimeLimit, 10000);
  Run(3000);
  EXPECT_EQ(QuestionTimeLeft, 10000) << "without a game the clock does not run";
}

TEST(IsAnswerText, AFullStopAloneOrBeforeACarriageReturnIsAnUnusedSlot) {
  struct Case {
    const char16_t* text;
    bool answer;
  };
  for (const Case& c :
       {Case{u".", false}, Case{u".\r", false}, Case{u".\rmore", false}, Case{u"", true},
        Case{u".5 litres", true}, Case{u"..", true}, Case{u"Paris", true}, Case{u" .", true}}) {
    EXPECT_EQ(IsAnswerText(c.text), c.answer) << WStringToString(c.text);
  }
}

TEST_F(QuestionDialogTest, AMissedWedgeVanishesBeforeTheBoxCloses) {
  // How long the box stays after a wrong answer, without and with the wedge shown.
  int32_t stays[2] = {0, 0};
  for (int withWedge = 0; withWedge < 2; ++withWedge) {
    // The game screen comes first: it brings the bus the game then uses.
    UIWedge* wedge = withWedge != 0 ? ShowWedge(2) : nullptr;
    if (withWedge != 0) {
      ASSERT_NE(wedge, nullptr);
    }
    StartGame(0, 6);
    Ref<Question> question = MakeQuestion(2, kFour);
    ASSERT_NE(Open(question.get()), nullptr);
    ASSERT_TRUE(RunUntilAnswering());
    Click((dialog->GetRightPosition() + 1) % 4);
    for (; stays[withWedge] < 20000 && Scene::FindDialog(scene, "DIALOG_QUESTION_TIMEATTACK");
         stays[withWedge] += 16)
      Frame(16);
    EXPECT_EQ(answers->lines, std::vector<std::string>{"38 1 0"});
    if (wedge != nullptr) {
      EXPECT_FALSE(wedge->IsVisible() && wedge->GetScale() > 0.0F);
    }
    answers->lines.clear();
  }
  EXPECT_GT(stays[1], stays[0] + 300) << "the close waits for the wedge's shake";
}

TEST_F(QuestionDialogTest, LongTextsShrinkToTheSmallestFontThenAreCutToTheirBoxes) {
  ASSERT_TRUE(LoadGameFonts());
  StartGame();
  const std::u16string longText =
      u"A question that goes on and on about many things at once, long enough to need "
      u"more than one band at the largest size, and then on and on again until even the "
      u"smallest of the fonts cannot hold it in one and a half bands of the question's "
      u"height, so that its last words must go behind an ellipsis and never spill out, "
      u"because a box that lets its text run over the answers below it, or out of the "
      u"dialog altogether, is a box nobody can read, and so on and so forth";
  struct Case {
    std::u16string question;
    std::u16string answer;
    int32_t questionFont;
    int32_t answerFont;
  };
  for (const Case& c :
       {Case{u"Short?", u"Short", 12, 12},
        Case{longText + u" " + longText,
             u"An answer of so many words that it wraps onto more lines than its button has "
             u"room for even at the smallest size",
             9, 9}}) {
    SCOPED_TRACE(WStringToString(c.question).substr(0, 20));
    Ref<DialogQuestionTimeAttack> box(
        DialogStore::Instance()->CreateDialogAs<DialogQuestionTimeAttack>("DIALOG_QUESTION_FONTS"));
    ASSERT_TRUE(box);
    CurrentQuestion = MakeQuestion(1, {c.answer, u"b", u"c", u"d"}, c.question);
    box->Layout();
    Label* question = box->GetQuestionLabel();
    EXPECT_EQ(question->GetFont(), GameFont(c.questionFont, "QUESTION"));
    EXPECT_LE(question->GetHeight(), 64 + 32);
    for (int p = 0; p < 4; ++p) {
      Label* answer = box->GetAnswerLabel(p);
      EXPECT_EQ(answer->GetFont(), GameFont(c.answerFont, "ANSWER")) << p;
      EXPECT_LE(answer->GetHeight(), 30) << p;
    }
    const WString& shown = question->GetText();
    EXPECT_EQ(shown.size() > 3 && shown.substr(shown.size() - 3) == u"...", c.questionFont == 9);
  }
}

TEST_F(QuestionDialogTest, TheRevealSoundsTheWedgeOnlyWhenTheQuestionCanWinIt) {
  StartGame();
  struct Case {
    int32_t category;
    int32_t space;
    bool held;
    bool anyQuestion;
    bool canWin;
  };
  // Space 6 is a wedge space, space 1 is not.
  for (const Case& c : {Case{0, 6, false, false, true}, Case{0, 6, true, false, false},
                        Case{0, 1, false, false, false}, Case{0, 1, false, true, true},
                        Case{-1, 6, false, true, false}}) {
    Player()->SetSpace(c.space);
    Player()->SetWedge(0, c.held);
    GameController::Instance()->GetRules()->wedgeOnAnyQuestion = c.anyQuestion;
    CurrentQuestion = MakeQuestion(c.category, kFour);
    EXPECT_EQ(DialogQuestion::CanWinWedge(), c.canWin)
        << c.category << " on " << c.space << (c.held ? " held" : "")
        << (c.anyQuestion ? " any" : "");
  }
  CurrentQuestion = nullptr;
  EXPECT_FALSE(DialogQuestion::CanWinWedge());
}

TEST_F(QuestionDialogTest, TheAnswersGoLiveOnlyWhenTheLastHasFadedIn) {
  StartGame();
  Ref<Question> question = MakeQuestion(2, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  // The reveal takes 2 F (F = 100 ms); the fourth answer waits 3 x 100 ms and fades in
  // over 100 ms.
  Run(560);
  EXPECT_FALSE(QuestionTimeRunning);
  for (int p = 0; p < 4; ++p) EXPECT_FALSE(dialog->GetAnswerButton(p)->IsEnabled()) << p;
  EXPECT_EQ(QuestionTimeLeft, 10000);
  Run(100);
  EXPECT_TRUE(QuestionTimeRunning);
  for (int p = 0; p < 4; ++p) EXPECT_TRUE(dialog->GetAnswerButton(p)->IsEnabled()) << p;
}

TEST_F(QuestionDialogTest, TheGamesQuestionBoxesHaveEveryChildInAPlaceOfItsOwn) {
  DialogStore::Instance()->AddFile(std::string(ORBQUIZ_SOURCE_DIR) +
                                   "/media/properties/dialogs.xml");
  DialogStore::Instance()->Load();
  for (const char* name : {"DIALOG_QUESTION_TIMEATTACK", "DIALOG_QUESTION_CUSTOM"}) {
    SCOPED_TRACE(name);
    Ref<DialogQuestionTimeAttack> box(
        DialogStore::Instance()->CreateDialogAs<DialogQuestionTimeAttack>(name));
    ASSERT_TRUE(box);
    for (int p = 0; p < 4; ++p) {
      EXPECT_NE(box->GetAnswerButton(p), nullptr) << p;
      EXPECT_NE(box->GetAnswerLabel(p), nullptr) << p;
    }
    for (const void* child : {static_cast<const void*>(box->GetQuestionLabel()),
                              static_cast<const void*>(box->GetCategoryLabel()),
                              static_cast<const void*>(box->GetScoreFloater()),
                              static_cast<const void*>(box->GetChainFloater()),
                              static_cast<const void*>(box->GetClickSprite()),
                              static_cast<const void*>(box->GetWrongSprite()),
                              static_cast<const void*>(box->GetRightSprite()),
                              static_cast<const void*>(box->GetRightFloater()),
                              static_cast<const void*>(box->GetTimeOutFloater()),
                              static_cast<const void*>(box->GetBackgroundSprite()),
                              static_cast<const void*>(box->GetTimeBar())})
      EXPECT_NE(child, nullptr);
    // The bonus round puts every component back where the definition has it.
    PropertyVector* components = box->GetDefinition()->GetVector("components");
    ASSERT_NE(components, nullptr);
    for (const Ref<PropertyAbstract>& entry : components->Children()) {
      PropertyNode* element = entry->AsNode();
      ASSERT_NE(element, nullptr);
      EXPECT_TRUE(element->HasChild("x") && element->HasChild("y"))
          << element->GetString("name", "");
    }
  }
}

namespace {

void* shakeContext = nullptr;
ModifierCallback::Function shakeDone = nullptr;

bool HoldTheShake(GameNode* /*wedge*/, void* context, ModifierCallback::Function done) {
  shakeContext = context;
  shakeDone = done;
  return true;
}

}  // namespace

TEST_F(QuestionDialogTest, AWedgeThatVanishesAfterItsBoxIsGoneCallsNothingBack) {
  UIWedge* wedge = ShowWedge(2);
  ASSERT_NE(wedge, nullptr);
  StartGame(0, 6);
  DialogQuestion::shakeWedge = &HoldTheShake;
  Ref<Question> question = MakeQuestion(2, kFour);
  ASSERT_NE(Open(question.get()), nullptr);
  ASSERT_TRUE(RunUntilAnswering());
  Click((dialog->GetRightPosition() + 1) % 4);
  Run(5000);
  ASSERT_NE(shakeDone, nullptr) << "the box waits for the wedge";
  EXPECT_NE(Scene::FindDialog(scene, "DIALOG_QUESTION_TIMEATTACK"), nullptr);
  {
    const Ref<Dialog> keep(dialog);
    Scene::HideDialog(scene, dialog);
    Scene::RemoveDialog(scene, "DIALOG_QUESTION_TIMEATTACK");
  }
  dialog = nullptr;
  Frame();
  shakeDone(shakeContext, wedge);
  DialogQuestion::shakeWedge = nullptr;
  EXPECT_EQ(answers->lines, std::vector<std::string>{"38 1 0"});
}
