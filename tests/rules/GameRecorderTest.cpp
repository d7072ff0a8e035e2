// The recorder in games played headless: the records it keeps, and the statistics it
// writes into the players' profiles.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/profiles/PlayerStore.h"
#include "core/properties/PropertyNode.h"
#include "rules/Board.h"
#include "rules/GameRecorder.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PositionData.h"
#include "rules/RulesClasses.h"
#include "tests/rules/GameHarness.h"

namespace {

using Lines = std::vector<std::string>;

// "<type> name=value ...", the values in the order the record holds them.
std::string Describe(PropertyAbstract* record) {
  // A null record, or one that is not a node, becomes "?", so a bad entry shows up as a mismatch
  // instead of a crash. Children that are not plain values are left out of the line.
  PropertyNode* node = record != nullptr ? record->AsNode() : nullptr;
  if (node == nullptr) return "?";
  std::string line = node->TypeName();
  for (PropertyAbstract* child : node->NameMapOrder()) {
    if (PropertyValue* value = child->AsValue())
      line += " " + value->Name() + "=" + value->ToString();
  }
  return line;
}

// Plays headless games with three profiles in the store: Ann and Bob, whose kind keeps statistics,
// and Cy, whose kind does not. The helpers turn the recorder's records into text, so a test
// compares whole games as lists of lines.
class GameRecorderTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    // The hooks have to be in place before the base fixture sets up, because the controller made
    // there is the one that brings the recorder with it.
    InstallGameControllerHooks();
    HeadlessGameTest::SetUp();
    PlayerStore* store = PlayerStore::Create("1", false);
    // The fixture keeps plain pointers. The store holds the players, so ann and bob are good until
    // TearDown() releases it.
    store->AddPlayer(ann = new OrbquizVintarPlayer("Ann"));
    store->AddPlayer(bob = new OrbquizVintarPlayer("Bob"));
    // A profile of the base kind has no statistics.
    store->AddPlayer(new Player(std::string("Cy")));
  }
  // The game goes first, while the profiles it reports to still exist. The hooks are global and
  // are put back to empty ones for the next test.
  void TearDown() override {
    HeadlessGameTest::TearDown();
    PlayerStore::ReleaseInstance();
    GameController::SetHooks(GameControllerHooks());
  }

  static Lines Records() {
    Lines lines;
    for (const Ref<PropertyAbstract>& record : GameRecorder::Instance()->GetRecords()->Children()) {
      lines.push_back(Describe(record.get()));
    }
    return lines;
  }
  int32_t CategoryOf(int32_t space) const {
    return Controller()->GetBoard()->GetPosition(space)->Category();
  }
  // Builds the line that Describe() gives for a question record, so the order of the values here
  // must match the order in the record.
  static std::string Question(int32_t round, int32_t space, int32_t number, int32_t category,
                              int32_t result, int32_t time, bool wedge) {
    return "Question rnd=" + std::to_string(round) + " pid=" + std::to_string(space) +
           " qid=" + std::to_string(number) + " cid=" + std::to_string(category) +
           " qrs=" + std::to_string(result) + " qt=" + std::to_string(time) +
           " wwd=" + (wedge ? "true" : "false");
  }
  // The screen takes the time left, but the record holds the time used out of 10000: an answer
  // with 4000 left is recorded as qt=6000.
  void RollMoveAnswer(int32_t roll, int32_t target, AnswerResult result, int32_t timeLeft) {
    screen->Roll(roll);
    screen->MoveTo(target);
    screen->Answer(result, timeLeft);
  }
  // Answers questions out from the hub with `result` until the game is over.
  void MissUntilTheGameIsOver() {
    // The cap of ten turns keeps a game that never ends from hanging the test. The state is read
    // again after the category is chosen, since that choice is what leads to the question.
    for (int turn = 0; turn < 10 && GameState() != GameStatePaused; ++turn) {
      screen->Roll(1);
      screen->MoveTo(screen->Targets().front());
      if (StateOf(0) == PlayerChoosingCategory) screen->ChooseCategory(0);
      if (StateOf(0) == PlayerAnswering) screen->Answer(AnswerWrong);
    }
  }

  OrbquizVintarPlayer* ann = nullptr;
  OrbquizVintarPlayer* bob = nullptr;
};

TEST_F(GameRecorderTest, AOnePlayerTimeAttackGameCountsOneStartedGameAndNothingElse) {
  screen->SetUp(GameModeTimeAttack, {"Ann"});
  EXPECT_EQ(Records(), Lines());
  screen->BeginPlay();
  EXPECT_EQ(Records(), Lines({"GameBegin np=1 gm=1 df=0 nwn=6 woa=false ehr=false"}));
  PropertyNode* begin = GameRecorder::Instance()->GetRecords()->At(0)->AsNode();
  // Numbers are stored as integers, but the yes/no values are stored as the strings "true" and
  // "false".
  EXPECT_EQ(begin->FindChild("gm")->TypeName(), "Integer");
  EXPECT_EQ(begin->FindChild("woa")->TypeName(), "String");
  PlayerStatistics* statistics = ann->GetStatistics();
  EXPECT_EQ(statistics->GetStarted(GameModeTimeAttack), 1);
  EXPECT_EQ(statistics->GetStarted(GameModeSolitaire), 0);
  EXPECT_EQ(bob->GetStatistics()->GetStarted(GameModeTimeAttack), 0);

  MissUntilTheGameIsOver();
  // The loop above stops at the paused state, so the end of the game shows in the state before it.
  EXPECT_EQ(Controller()->GetStateMachine()->GetPreviousState(), GameStateOver);
  const Lines records = Records();
  // One GameBegin, five wrong answers and one GameEnd make seven. The same five misses give the
  // record count and the longest wrong chain below.
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records.back(), "GameEnd");
  EXPECT_EQ(statistics->GetRecordCount(), 5);
  EXPECT_EQ(statistics->GetMaxChainWrong(), 5);
  for (int32_t mode = 0; mode < 3; ++mode) {
    EXPECT_EQ(statistics->GetFinished(mode), 0);
    EXPECT_EQ(statistics->GetWon(mode), 0);
  }
}

TEST_F(GameRecorderTest, EveryAnswerIsRecordedInTheStatisticsOfThePlayerWhoGaveIt) {
  screen->SetUp(GameModeSolitaire, {"Ann", "Bob"});
  screen->BeginPlay();
  // Ann keeps the turn while she answers right: she goes to 37, then 6, then misses on 12. Bob
  // runs out of time on 41, and the turn comes back to Ann on 12, from where a 2 takes her to 14.
  RollMoveAnswer(6, 37, AnswerRight, 10000);
  RollMoveAnswer(1, 6, AnswerRight, 4000);
  screen->Frame();
  RollMoveAnswer(6, 12, AnswerWrong, 7000);
  screen->Frame();
  RollMoveAnswer(2, 41, AnswerTimeOut, 0);
  screen->Frame();
  // Round 1: Ann once more.
  RollMoveAnswer(2, 14, AnswerRight, 5000);
  // The stand-in numbers its questions within their category.
  std::map<int32_t, int32_t> asked;
  // The calls must come in the order the questions were asked, because the categories of 37, 41
  // and 14 depend on the board. If 37 has category 0, its question is number 1 and the one on
  // space 6 is number 2.
  auto number = [&](int32_t category) { return ++asked[category]; };
  const int32_t c37 = CategoryOf(37);
  const int32_t c41 = CategoryOf(41);
  const int32_t c14 = CategoryOf(14);
  Lines expected = {"GameBegin np=2 gm=0 df=0 nwn=6 woa=false ehr=false"};
  expected.push_back(Question(0, 37, number(c37), c37, 0, 0, false));
  expected.push_back(Question(0, 6, number(0), 0, 0, 6000, true));
  expected.push_back(Question(0, 12, number(1), 1, 1, 3000, false));
  expected.push_back(Question(0, 41, number(c41), c41, 2, 10000, false));
  expected.push_back(Question(1, 14, number(c14), c14, 0, 5000, false));
  EXPECT_EQ(Records(), expected);

  PlayerStatistics* annStatistics = ann->GetStatistics();
  EXPECT_EQ(annStatistics->GetRecordCount(), 4);
  // Records are indexed per player. Bob's answer takes no place in Ann's list, so her record 3 is
  // the answer from round 1.
  EXPECT_EQ(annStatistics->GetRecord(0)->GetInt("pid", 0), 37);
  EXPECT_EQ(annStatistics->GetRecord(1)->GetString("wwd", ""), "true");
  EXPECT_EQ(annStatistics->GetRecord(2)->GetInt("qrs", 0), 1);
  EXPECT_EQ(annStatistics->GetRecord(3)->GetInt("rnd", 0), 1);
  // The profile's record also carries a "dow" value, which the recorder's own lines above do not
  // show.
  EXPECT_TRUE(annStatistics->GetRecord(3)->HasChild("dow"));
  // Right, right, wrong, right: the miss on 12 breaks the chain at two.
  EXPECT_EQ(annStatistics->GetMaxChainCorrect(), 2);
  int answered = 0, correct = 0;
  for (int32_t category = 0; category < 6; ++category) {
    answered += annStatistics->GetAnswered(category);
    correct += annStatistics->GetCorrect(category);
  }
  EXPECT_EQ(answered, 4);
  EXPECT_EQ(correct, 3);
  // Space 6 is sure to add one to category 0. Spaces 37 and 14 add to it only if the board gives
  // them that category.
  EXPECT_EQ(annStatistics->GetCorrect(0), 1 + (c37 == 0) + (c14 == 0));
  PlayerStatistics* bobStatistics = bob->GetStatistics();
  EXPECT_EQ(bobStatistics->GetRecordCount(), 1);
  EXPECT_EQ(bobStatistics->GetRecord(0)->GetInt("qrs", 0), 2);
  EXPECT_EQ(bobStatistics->GetAnswered(c41), 1);
  // Running out of time counts as answered but not as correct.
  EXPECT_EQ(bobStatistics->GetCorrect(c41), 0);
  EXPECT_EQ(bobStatistics->GetStarted(GameModeSolitaire), 1);
}

TEST_F(GameRecorderTest, AnAnswerOnTheHubRecordsSpace73) {
  screen->SetUp(GameModeSolitaire, {"Ann", "Bob"});
  screen->BeginPlay();
  RollMoveAnswer(1, 42, AnswerRight, 5000);
  screen->Roll(1);
  screen->MoveTo(73);
  // The hub has no category of its own here, so the record takes the chosen one. The question is
  // number 2 if the one on space 42 was also from category 5, and number 1 otherwise.
  screen->ChooseCategory(5);
  screen->Answer(AnswerWrong, 5000);
  EXPECT_EQ(Records().back(), Question(0, 73, 1 + (CategoryOf(42) == 5), 5, 1, 5000, false));
  EXPECT_EQ(ann->GetStatistics()->GetRecord(1)->GetInt("pid", 0), 73);
}

TEST_F(GameRecorderTest, PlayersWithoutAProfileAndModesOutsideTheThreeCountNothing) {
  screen->SetUp(GameModeTimeAttack, {"Nobody", "Cy", "Ann"});
  screen->BeginPlay();
  EXPECT_EQ(ann->GetStatistics()->GetStarted(GameModeTimeAttack), 1);
  RollMoveAnswer(1, 42, AnswerWrong, 5000);
  EXPECT_EQ(Records().back(), Question(0, 42, 1, CategoryOf(42), 1, 5000, false));
  screen->Frame();
  RollMoveAnswer(1, 48, AnswerRight, 5000);
  // The GameBegin and the answers of Nobody and Cy are all in the recorder's list, although
  // neither player has statistics to receive them.
  EXPECT_EQ(Records().size(), 3u);
  EXPECT_EQ(ann->GetStatistics()->GetRecordCount(), 0);
  EXPECT_EQ(bob->GetStatistics()->GetRecordCount(), 0);

  for (int32_t mode : {3, -1}) {
    // Leaving and entering again gives a new controller and a new recorder, so its list starts
    // empty. The count of 1 for time attack below is left from the first game; modes 3 and -1 are
    // recorded as given but add to no counter.
    screen->Leave();
    screen->Enter();
    screen->SetUp(mode, {"Ann"});
    screen->BeginPlay();
    EXPECT_EQ(Records(), Lines({"GameBegin np=1 gm=" + std::to_string(mode) +
                                " df=0 nwn=6 woa=false ehr=false"}));
    EXPECT_EQ(ann->GetStatistics()->GetStarted(GameModeSolitaire), 0);
    EXPECT_EQ(ann->GetStatistics()->GetStarted(GameModeTimeAttack), 1);
    EXPECT_EQ(ann->GetStatistics()->GetStarted(GameModeCustom), 0);
  }
}

TEST_F(GameRecorderTest, AnAnswerWithoutAQuestionIsRecordedWithoutACategory) {
  // The dealer had nothing to draw.
  screen->drawFromDealer = true;
  screen->SetUp(GameModeTimeAttack, {"Ann"});
  screen->BeginPlay();
  RollMoveAnswer(1, 42, AnswerRight, 5000);
  EXPECT_EQ(Records().back(), Question(0, 42, -1, -1, 0, 5000, false));
  // The answer still takes a place in the profile's records, but category -1 must not reach the
  // per-category counters.
  EXPECT_EQ(ann->GetStatistics()->GetRecordCount(), 1);
  for (int32_t category = 0; category < 6; ++category) {
    EXPECT_EQ(ann->GetStatistics()->GetAnswered(category), 0);
  }
}

TEST_F(GameRecorderTest, TheRecorderListensWhileItsControllerLives) {
  GameRecorder* recorder = GameRecorder::Instance();
  ASSERT_NE(recorder, nullptr);
  GameEventBus* bus = GameEventBus::Instance();
  // The event log, the screen and the recorder.
  EXPECT_EQ(bus->GameListenerCount(), 3);
  EXPECT_EQ(bus->PlayerListenerCount(), 3);
  screen->Leave();
  EXPECT_EQ(GameRecorder::Instance(), nullptr);
  EXPECT_EQ(bus->GameListenerCount(), 2);
  EXPECT_EQ(bus->PlayerListenerCount(), 2);
  screen->Enter();
  EXPECT_NE(GameRecorder::Instance(), nullptr);
  EXPECT_EQ(bus->GameListenerCount(), 3);

  // Without a bus a recorder hears nothing and goes quietly.
  screen->Leave();
  // The log is one of the bus's listeners, so it goes before the bus is released.
  log.reset();
  GameEventBus::ReleaseInstance();
  GameRecorder::Create();
  GameRecorder::ReleaseInstance();
  // A bus is put back before the fixture takes the rest down.
  GameEventBus::Create();
}

// The game screen leaves its finished controller in its tree, which it cleans only
// while it is shown: the old controller goes after the next one has been made, and must
// not take that one's recorder with it.
TEST_F(GameRecorderTest, AnOldControllerGoingLateLeavesTheNewGamesRecorder) {
  // The extra reference keeps the old controller alive through Leave() and Enter(), so it is
  // destroyed at the assignment of null below, when the new recorder already exists.
  Ref<GameController> old(Controller());
  screen->Leave();
  screen->Enter();
  GameRecorder* recorder = GameRecorder::Instance();
  ASSERT_NE(recorder, nullptr);
  old = nullptr;
  EXPECT_EQ(GameRecorder::Instance(), recorder);
  screen->SetUp(GameModeTimeAttack, {"Ann"});
  screen->BeginPlay();
  RollMoveAnswer(1, 42, AnswerWrong, 5000);
  // One started game and one record show that the new recorder is still listening, and that the
  // answer was not counted twice.
  EXPECT_EQ(ann->GetStatistics()->GetStarted(GameModeTimeAttack), 1);
  EXPECT_EQ(ann->GetStatistics()->GetRecordCount(), 1);
  // The recorder goes with the controller that made it.
  screen->Leave();
  EXPECT_EQ(GameRecorder::Instance(), nullptr);
  // The event log and the screen are the two left, so neither recorder is still on the bus.
  EXPECT_EQ(GameEventBus::Instance()->PlayerListenerCount(), 2);
}

}  // namespace
