// The bonus round over the game screen fixture with a solitaire game of two players:
// the round's categories from the shared generator, its five questions in one dialog
// with the chain multiplying the points, its end at the first miss, a time-out or the
// fifth answer with the game over and no answer reported twice, a round that runs out
// of questions, and the floaters of a later question seen again.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "core/crypto/Random.h"
#include "game/dialogs/DialogBonus.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/PlayerList.h"
#include "rules/QuestionDealer.h"
#include "rules/QuestionPool.h"
#include "rules/TurnState.h"
#include "tests/game/QuestionDialogFixtures.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "ui/Button.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"

namespace {

// The round's definitions: the question fixture's time-attack box as "DIALOG_BONUS" of
// the round's class, with the round's own three children.
std::string BonusDefinitions() {
  std::string text = kQuestionDefinitions;
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
  };
  replace("<DialogQuestionTimeAttack id=\"DIALOG_QUESTION_TIMEATTACK\"",
          "<DialogBonus id=\"DIALOG_BONUS\"");
  replace("</DialogQuestionTimeAttack>", "</DialogBonus>");
  replace("</Vector>",
          "<Sprite name=\"SPRITE_NUMBER\" x=\"130\" y=\"290\" width=\"140\" height=\"30\"/>"
          "<Sprite name=\"SPRITE_BONUSHINT\" x=\"150\" y=\"120\" width=\"100\" height=\"100\"/>"
          "<Button name=\"BUTTON_BONUSHINT\" x=\"140\" y=\"230\" width=\"120\" height=\"160\"/>"
          "</Vector>");
  return text;
}

constexpr uint32_t kSeed = 12345;
// Printed by OpenJDK: new java.util.Random(12345L), five nextInt(), as unsigned mod 6.
constexpr std::array<int32_t, 5> kSeedCategories = {
    static_cast<int32_t>(1553932502u % 6u),
    static_cast<int32_t>(static_cast<uint32_t>(-2090749135) % 6u),
    static_cast<int32_t>(static_cast<uint32_t>(-287790814) % 6u),
    static_cast<int32_t>(static_cast<uint32_t>(-355989640) % 6u),
    static_cast<int32_t>(static_cast<uint32_t>(-716867186) % 6u)};
// The fixture's time limit and the points of an answer given with all of it left.
constexpr int32_t kTimeLimit = 10000;
constexpr int32_t kFullTimePoints = 1000;

class DialogBonusTest : public QuestionDialogTest {
 protected:
  void SetUp() override {
    QuestionDialogTest::SetUp();
    const std::string path = dir.File("bonus.xml");
    std::ofstream(path) << BonusDefinitions();
    DialogStore::Instance()->AddFile(path);
    DialogStore::Instance()->Load();
    QuestionDealer::Create()->DealAll();
  }

  void TearDown() override {
    QuestionDialogTest::TearDown();
    QuestionDealer::ReleaseInstance();
  }

  // `count` questions of each category, each standing `copies` times in a row, as in a
  // deck that was used up and dealt again; question n of category c reads "c-n". A
  // game deals the decks afresh when it starts, so they are filled after it.
  void FillDecks(int count, int copies = 1) {
    QuestionPool* decks = QuestionDealer::Instance()->GetDecks();
    for (int32_t category = 0; category < QuestionPool::kCategoryCount; ++category) {
      decks->ClearCategory(category);
      for (int n = 0; n < count; ++n) {
        const std::string text = std::to_string(category) + "-" + std::to_string(n);
        Ref<Question> question(new Question(n, WString(text.begin(), text.end()), category));
        for (const char* answer : {"right", "wrong a", "wrong b", "wrong c"})
          question->AddAnswer(WString(answer, answer + std::char_traits<char>::length(answer)));
        for (int copy = 0; copy < copies; ++copy) decks->Add(question.get());
      }
    }
  }

  // Two players in a solitaire game at play, the first holding every wedge.
  void StartSolitaireGame() {
    GameEventBus::Create();
    {
      // Without the media archive the controller reads the board from the current folder.
      ScopedCurrentFolder inSources(ORBQUIZ_SOURCE_DIR);
      GameController::Create();
    }
    GameController* controller = GameController::Instance();
    Ref<GameRules> rules(new GameRules());
    rules->mode = GameModeSolitaire;
    rules->difficulty = 0;
    rules->wedgesNeeded = 6;
    Ref<PlayerList> players(new PlayerList());
    players->Add(new GamePlayer("Ada", 0));
    players->Add(new GamePlayer("Guest", 3));
    ASSERT_TRUE(
        controller->StartGame(rules.get(), Ref<TurnState>(new TurnState()).get(), players.get()));
    controller->GetStateMachine()->HandleEvent(GameMachineBeginPlay);
    player = controller->GetCurrentPlayer();
    ASSERT_NE(player, nullptr);
    answers = std::make_unique<AnswerRecord>();
    for (int32_t category = 0; category < GamePlayer::kCategories; ++category)
      player->SetWedge(category, true);
    // A chain from the ordinary game, which the round does not continue.
    player->CountAnswer(AnswerRight, 10);
  }

  // The round made, as the game screen fetches it.
  DialogBonus* MakeRound() {
    return ObjectCast<DialogBonus>(Scene::GetDialog(scene, "DIALOG_BONUS", true));
  }

  // The round shown, its introduction past and its first question live.
  DialogBonus* OpenRound() {
    DialogBonus* round = MakeRound();
    if (round == nullptr) return nullptr;
    Scene::ShowDialog(scene, round);
    Run(2000);
    // The introduction waits for the start button.
    EXPECT_FALSE(QuestionTimeRunning);
    DialogBonus::OnStartClicked(round, round->GetStartButton());
    RunUntilLive();
    return round;
  }

  void RunUntilLive() {
    for (int32_t ms = 0; ms < 20000 && !QuestionTimeRunning && RoundOpen(); ms += 16) Frame(16);
  }

  // Answers the live question at its right (or a wrong) position, then lets the
  // feedback run until the next question is live or the round has gone.
  void Answer(DialogBonus* round, bool right) {
    ASSERT_TRUE(QuestionTimeRunning);
    const int32_t position =
        right ? round->GetRightPosition() : (round->GetRightPosition() + 1) % 4;
    DialogQuestion::OnAnswerClicked(round, round->GetAnswerButton(position));
    Frame(16);
    RunUntilLive();
  }

  bool RoundOpen() const { return Scene::FindDialog(scene, "DIALOG_BONUS") != nullptr; }
  int32_t GameState() const { return GameController::Instance()->GetStateMachine()->GetState(); }
  void CloseRound() {
    for (int32_t ms = 0; ms < 20000 && RoundOpen(); ms += 16) Frame(16);
  }

  GamePlayer* player = nullptr;
};

TEST_F(DialogBonusTest, TheCategoriesAreTheSharedGeneratorsNextFiveDrawsModuloSix) {
  StartSolitaireGame();
  FillDecks(3);
  Random::Global()->SetSeed(kSeed, 0);
  DialogBonus* round = MakeRound();
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(round->GetCategories(), kSeedCategories);
  ASSERT_TRUE(CurrentQuestion);
  EXPECT_EQ(CurrentQuestion->GetCategory(), kSeedCategories[0]);
  EXPECT_EQ(round->GetQuestionNumber(), 0);
}

TEST_F(DialogBonusTest, TheIntroductionsHeaderNamesTheFirstQuestionsCategory) {
  StartSolitaireGame();
  FillDecks(3);
  DialogBonus* round = MakeRound();
  ASSERT_NE(round, nullptr);
  ASSERT_TRUE(CurrentQuestion);
  const std::u16string name = CurrentQuestion->GetCategoryName();
  Scene::ShowDialog(scene, round);
  Run(2000);
  ASSERT_FALSE(QuestionTimeRunning);
  EXPECT_EQ(round->GetCategoryLabel()->GetText(), name);
  EXPECT_EQ(round->GetCategoryLabel()->GetAlpha(), 255);
}

TEST_F(DialogBonusTest, FiveRightAnswersScoreOneToFiveTimesTheirPointsThenTheGameIsOver) {
  StartSolitaireGame();
  FillDecks(5);
  const std::array<int32_t, 6> decksBefore = {
      profile->GetDeckPosition(0), profile->GetDeckPosition(1), profile->GetDeckPosition(2),
      profile->GetDeckPosition(3), profile->GetDeckPosition(4), profile->GetDeckPosition(5)};
  const int32_t scoreBefore = player->GetTotalScore();
  Random::Global()->SetSeed(kSeed, 0);
  DialogBonus* round = OpenRound();
  ASSERT_NE(round, nullptr);
  EXPECT_EQ(player->GetStreak(), 0);
  std::vector<std::u16string> asked;
  for (int k = 0; k < DialogBonus::kRoundQuestions; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(RoundOpen());
    ASSERT_EQ(round->GetQuestionNumber(), k);
    ASSERT_TRUE(CurrentQuestion);
    EXPECT_EQ(CurrentQuestion->GetCategory(), kSeedCategories[static_cast<size_t>(k)]);
    asked.push_back(CurrentQuestion->GetText());
    Answer(round, true);
    // Answered at once: the full-time points times the round's chain.
    EXPECT_EQ(player->GetLastScore(), kFullTimePoints * (k + 1));
    EXPECT_EQ(player->GetStreak(), k + 1);
  }
  CloseRound();
  EXPECT_FALSE(RoundOpen());
  EXPECT_EQ(player->GetTotalScore() - scoreBefore, kFullTimePoints * 15);
  EXPECT_EQ(player->GetRightAnswers(), 1 + 5);
  EXPECT_TRUE(answers->lines.empty());
  EXPECT_EQ(GameState(), GameStateOver);
  // Each answer moved its category's deck on; a repeated category took its next question.
  for (int32_t category = 0; category < 6; ++category) {
    int uses = 0;
    for (int32_t drawn : kSeedCategories) uses += drawn == category;
    EXPECT_EQ(profile->GetDeckPosition(category), decksBefore[static_cast<size_t>(category)] + uses)
        << category;
  }
  for (size_t i = 1; i < asked.size(); ++i)
    for (size_t j = 0; j < i; ++j) EXPECT_NE(asked[i], asked[j]);
}

struct EndCase {
  const char* name;
  bool timeOut;
  int rightFirst;
};

class DialogBonusEndTest : public DialogBonusTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DialogBonusEndTest, TheFirstMissEndsTheRoundAndTheGameWithEveryAnswerCountedOnce) {
  const EndCase& c = GetParam();
  StartSolitaireGame();
  FillDecks(5);
  const int32_t scoreBefore = player->GetTotalScore();
  DialogBonus* round = OpenRound();
  ASSERT_NE(round, nullptr);
  for (int k = 0; k < c.rightFirst; ++k) Answer(round, true);
  if (c.timeOut) {
    Run(kTimeLimit + 100);
  } else {
    Answer(round, false);
  }
  CloseRound();
  EXPECT_FALSE(RoundOpen());
  EXPECT_EQ(player->GetRightAnswers(), 1 + c.rightFirst);
  EXPECT_EQ(player->GetWrongAnswers(), c.timeOut ? 0 : 1);
  EXPECT_EQ(player->GetTimeOuts(), c.timeOut ? 1 : 0);
  EXPECT_EQ(player->GetStreak(), 0);
  EXPECT_EQ(player->GetTotalScore() - scoreBefore,
            kFullTimePoints * c.rightFirst * (c.rightFirst + 1) / 2);
  EXPECT_TRUE(answers->lines.empty());
  EXPECT_EQ(GameState(), GameStateOver);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, DialogBonusEndTest,
    ::testing::Values(EndCase{"WrongFirst", false, 0}, EndCase{"WrongThird", false, 2},
                      EndCase{"TimeOutFirst", true, 0}, EndCase{"TimeOutFourth", true, 3}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(DialogBonusTest, ARoundThatRunsOutOfQuestionsAsksWhatThereIsAndEnds) {
  // One question a category, which its deck holds again after it: the round ends before
  // the first category that comes again.
  StartSolitaireGame();
  FillDecks(1, 2);
  size_t distinct = 0;
  while (distinct < kSeedCategories.size()) {
    bool again = false;
    for (size_t j = 0; j < distinct; ++j)
      again = again || kSeedCategories[j] == kSeedCategories[distinct];
    if (again) break;
    ++distinct;
  }
  ASSERT_LT(distinct, kSeedCategories.size()) << "the seed's categories must repeat";
  Random::Global()->SetSeed(kSeed, 0);
  DialogBonus* round = OpenRound();
  ASSERT_NE(round, nullptr);
  for (size_t k = 0; k < distinct; ++k) {
    ASSERT_TRUE(QuestionTimeRunning) << k;
    Answer(round, true);
  }
  // Closed after the last right answer, with no question asked twice.
  EXPECT_FALSE(RoundOpen());
  EXPECT_EQ(player->GetRightAnswers(), 1 + static_cast<int32_t>(distinct));
  EXPECT_EQ(player->GetTimeOuts(), 0);
  EXPECT_EQ(GameState(), GameStateOver);
}

TEST_F(DialogBonusTest, ARoundWithoutAnyQuestionEndsTheGameAfterItsIntroduction) {
  StartSolitaireGame();
  DialogBonus* round = MakeRound();
  ASSERT_NE(round, nullptr);
  EXPECT_FALSE(CurrentQuestion);
  Scene::ShowDialog(scene, round);
  Run(2000);
  DialogBonus::OnStartClicked(round, round->GetStartButton());
  CloseRound();
  EXPECT_FALSE(RoundOpen());
  EXPECT_EQ(player->GetRightAnswers() + player->GetWrongAnswers() + player->GetTimeOuts(), 1);
  EXPECT_EQ(GameState(), GameStateOver);
}

TEST_F(DialogBonusTest, TheNextQuestionStartsAfreshWithBothFloatersOpaqueAtFullSize) {
  StartSolitaireGame();
  FillDecks(5);
  DialogBonus* round = OpenRound();
  ASSERT_NE(round, nullptr);
  // The second right answer runs the chain floater, which hands over to the score
  // floater and fades it out.
  Answer(round, true);
  Answer(round, true);
  ASSERT_TRUE(RoundOpen());
  ASSERT_EQ(round->GetQuestionNumber(), 2);
  for (Label* floater : {round->GetScoreFloater(), round->GetChainFloater()}) {
    EXPECT_EQ(floater->GetAlpha(), 255);
    EXPECT_FLOAT_EQ(floater->GetScale(), 1.0f);
    EXPECT_FALSE(floater->IsVisible());
  }
  EXPECT_EQ(round->GetResult(), -1);
  EXPECT_EQ(round->GetClickedPosition(), -1);
  EXPECT_EQ(QuestionTimeLeft, QuestionTimeLimit);
  EXPECT_EQ(round->GetAnswerOrder().size(), 4u);
  // The start button stays out of the way of the questions.
  EXPECT_FALSE(round->GetStartButton()->IsEnabled());
  // A score floater left faded out and shrunk by a chain comes back for the next one.
  Label* score = round->GetScoreFloater();
  score->SetAlpha(0);
  score->SetScale(0.4f);
  round->ResetForNextQuestion();
  EXPECT_EQ(score->GetAlpha(), 255);
  EXPECT_FLOAT_EQ(score->GetScale(), 1.0f);
  EXPECT_FALSE(CurrentQuestion);
}

}  // namespace
