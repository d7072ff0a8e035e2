// One whole time-attack game on the game's own data, headless: the board from the
// media archive, the constant files, and the question list loaded by the resource
// manager's loader thread and dealt from the profile's seeds. The recorder writes the
// game into the profile, which is saved and read back.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreClasses.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/Folders.h"
#include "os/winmm/Timer.h"
#include "rules/Board.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PositionData.h"
#include "rules/QuestionDealer.h"
#include "rules/QuestionState.h"
#include "rules/RulesClasses.h"
#include "rules/SectionScore.h"
#include "rules/TuningConstants.h"
#include "tests/rules/GameData.h"
#include "tests/rules/GameHarness.h"

namespace {

constexpr int kCategories = 6;

class RealDataGameThreadedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTimeSourceForTesting([this] { return clock_ += 7919; });
    GlobalVariables::Create();
    RegisterCoreClasses();
    RegisterRulesClasses();
    constants_ = LoadGameConstants();
    ResetSectionScoreTable();
    ResetFolderCacheForTesting();
    std::filesystem::remove_all(GetGameFolder());
    resources_ = std::make_unique<GameResources>();
    resources_->Start();
    ASSERT_TRUE(resources_->WaitForQuestions());
    pool_ = LoadedQuestionPool();
    ASSERT_TRUE(pool_);
    GameEventBus::Create();
    PlayerStore::Create("", true)->AddPlayer(new OrbquizVintarPlayer("Ann"));
    QuestionDealer::Create();
    log_ = std::make_unique<EventLog>();
    screen_ = std::make_unique<ScreenStandIn>();
    screen_->drawFromDealer = true;
  }
  void TearDown() override {
    screen_.reset();
    log_.reset();
    CurrentQuestion = nullptr;
    QuestionTimePassed = 0;
    QuestionDealer::ReleaseInstance();
    PlayerStore::ReleaseInstance();
    GameEventBus::ReleaseInstance();
    pool_ = nullptr;
    resources_.reset();
    std::filesystem::remove_all(GetGameFolder());
    ResetFolderCacheForTesting();
    ResetSectionScoreTable();
    constants_ = nullptr;
    ObjectFactory::ReleaseInstance();
    GlobalVariables::ReleaseInstance();
    LoadTuningConstants();
    GameController::SetHooks(GameControllerHooks());
    SetTimeSourceForTesting(nullptr);
  }

  static OrbquizVintarPlayer* Profile() { return QuestionDealer::CurrentProfile(); }
  bool GameIsOver() const {
    GameStateMachine* machine = screen_->Controller()->GetStateMachine();
    return machine->GetState() == GameStatePaused && machine->GetPreviousState() == GameStateOver;
  }
  // The category a question on the current player's space is of.
  int32_t SpaceCategory() const {
    PositionData* space =
        screen_->Controller()->GetBoard()->GetPosition(screen_->Current()->GetSpace());
    return space != nullptr ? space->Category() : -1;
  }
  // The questions of a category in the order of the deck of `seed`.
  std::vector<Question*> DeckOrder(int32_t category, int64_t seed) const {
    std::vector<Question*> deck;
    for (int index : ReferenceDeck(static_cast<uint64_t>(seed), pool_->Count(category))) {
      deck.push_back(pool_->At(category, index));
    }
    return deck;
  }

  uint32_t clock_ = 1000;
  Ref<PropertyFile> constants_;
  std::unique_ptr<GameResources> resources_;
  Ref<QuestionPool> pool_;
  std::unique_ptr<EventLog> log_;
  std::unique_ptr<ScreenStandIn> screen_;
};

// What the game asked and what the player answered, as the test played it.
struct Played {
  std::vector<Ref<Question>> answered;  // through the question dialog, in order
  std::vector<int32_t> results;
  int bonusAnswers = 0;
};

TEST_F(RealDataGameThreadedTest, AWholeTimeAttackGameIsRecordedIntoTheSavedProfile) {
  std::array<int64_t, kCategories> seeds{};
  for (int32_t c = 0; c < kCategories; ++c) seeds[static_cast<size_t>(c)] = Profile()->GetSeed(c);
  screen_->Enter();
  ASSERT_NE(screen_->Controller()->GetBoard()->GetPosition(73), nullptr);
  screen_->SetUp(GameModeTimeAttack, {"Ann"});
  screen_->BeginPlay();

  // Rolls and answers in a fixed pattern: every third answer wrong, every seventh a
  // time-out, so the five lives run out after a good number of questions.
  Played played;
  for (int step = 0; step < 400 && !GameIsOver(); ++step) {
    if (screen_->BonusRoundOpen()) {
      screen_->BonusAnswer(AnswerRight, 8000);
      ++played.bonusAnswers;
      continue;
    }
    screen_->Roll(1 + (step * 5) % 6);
    ASSERT_FALSE(screen_->Targets().empty());
    screen_->MoveTo(screen_->Targets()[static_cast<size_t>(step) % screen_->Targets().size()]);
    const int32_t state = screen_->Current()->GetStateMachine()->GetState();
    int32_t category = SpaceCategory();
    if (state == PlayerChoosingCategory) {
      category = step % kCategories;
      screen_->ChooseCategory(category);
    } else if (state != PlayerAnswering) {
      continue;  // a roll-again space
    }
    if (screen_->Current()->HasAllWedges()) {
      category = step % kCategories;
      screen_->WheelStopsAt(category);
    }
    const size_t answer = played.answered.size();
    const AnswerResult result = answer % 7 == 6   ? AnswerTimeOut
                                : answer % 3 == 2 ? AnswerWrong
                                                  : AnswerRight;
    screen_->Answer(result, result == AnswerTimeOut ? 0 : 2000 + 1000 * (step % 8));
    ASSERT_TRUE(CurrentQuestion) << "step " << step;
    EXPECT_EQ(CurrentQuestion->GetCategory(), category);
    played.answered.push_back(CurrentQuestion);
    played.results.push_back(result);
    screen_->Frame();
  }
  ASSERT_TRUE(GameIsOver());
  EXPECT_EQ(log_->Lines().front(), "18 ready");
  EXPECT_EQ(log_->Lines().back(), "14 paused");
  EXPECT_EQ(log_->Lines()[log_->Lines().size() - 2], "11 over: Ann");
  EXPECT_GE(played.answered.size(), 10u);

  // Every category's questions came in the order of its seed, from the position 0 of a
  // new profile, and every one was a whole question of the file.
  std::map<int32_t, std::vector<Question*>> asked;
  for (const Ref<Question>& question : screen_->AskedQuestions()) {
    asked[question->GetCategory()].push_back(question.get());
    EXPECT_EQ(question->AnswerCount(), 4);
    EXPECT_FALSE(question->GetText().empty());
    EXPECT_EQ(question->GetText().find(u'\r'), WString::npos);
  }
  for (const auto& [category, questions] : asked) {
    const std::vector<Question*> deck = DeckOrder(category, seeds[static_cast<size_t>(category)]);
    ASSERT_LE(questions.size(), deck.size());
    EXPECT_EQ(questions, std::vector<Question*>(deck.begin(), deck.begin() + questions.size()))
        << category;
    EXPECT_EQ(Profile()->GetDeckPosition(category), static_cast<int32_t>(questions.size()));
  }

  // The next session reads the profile back.
  ASSERT_TRUE(PlayerStore::Get()->Save());
  screen_->Leave();
  QuestionDealer::ReleaseInstance();
  PlayerStore::ReleaseInstance();
  PlayerStore::Create("", true)->Load();
  ASSERT_NE(Profile(), nullptr);
  ASSERT_EQ(Profile()->GetName(), "Ann");
  PlayerStatistics* statistics = Profile()->GetStatistics();
  EXPECT_EQ(statistics->GetStarted(GameModeTimeAttack), 1);
  EXPECT_EQ(statistics->GetStarted(GameModeSolitaire), 0);
  EXPECT_EQ(statistics->GetFinished(GameModeTimeAttack), 0);
  // The bonus round's answers reach neither the records nor the counters.
  ASSERT_EQ(statistics->GetRecordCount(), static_cast<int32_t>(played.answered.size()));
  std::array<int32_t, kCategories> answered{}, correct{};
  for (size_t i = 0; i < played.answered.size(); ++i) {
    PropertyNode* record = statistics->GetRecord(static_cast<int32_t>(i));
    const Question& question = *played.answered[i];
    EXPECT_EQ(record->GetInt("qid", 0), question.GetNumber()) << i;
    EXPECT_EQ(record->GetInt("cid", -1), question.GetCategory()) << i;
    EXPECT_EQ(record->GetInt("qrs", -1), played.results[i]) << i;
    answered[static_cast<size_t>(question.GetCategory())] += 1;
    if (played.results[i] == AnswerRight) correct[static_cast<size_t>(question.GetCategory())] += 1;
  }
  for (int32_t c = 0; c < kCategories; ++c) {
    EXPECT_EQ(statistics->GetAnswered(c), answered[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(statistics->GetCorrect(c), correct[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(Profile()->GetSeed(c), seeds[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(Profile()->GetDeckPosition(c), static_cast<int32_t>(asked[c].size())) << c;
  }

  // A new game of the next session goes on where the decks stopped.
  QuestionDealer::Create()->DealAll();
  for (int32_t c = 0; c < kCategories; ++c) {
    const std::vector<Question*> deck = DeckOrder(c, seeds[static_cast<size_t>(c)]);
    EXPECT_EQ(QuestionDealer::Instance()->DrawQuestion(c), deck.at(asked[c].size())) << c;
  }
}

}  // namespace
