/*
 * Checks the player's state machine, its record of scores, lives and wedges, and whole turns under
 * a controller. The first tests swap the machine's actions for notes, so the transition table is
 * seen alone; the record tests use a bare player with no game around it. The turn tests build a
 * one-player or larger game through Begin, put the player in the wanted state, send the events a
 * screen would send, and compare the bus log with expected lines. Because reading the log consumes
 * it, each comparison covers only what happened since the previous one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "rules/Board.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/QuestionState.h"
#include "tests/rules/GameHarness.h"

namespace {

using Lines = std::vector<std::string>;

// A player whose machine actions only note their names, to read the table alone.
class NotingPlayer : public GamePlayer {
 public:
  NotingPlayer() : GamePlayer("noting", 2) {}

  // Replacing the real actions removes the need for a board, controller or bus. It also leaves the
  // state exactly as the table sets it: after an arrival the machine stays in PlayerMoving here,
  // while the real action may choose another state.
  void OnDieThrown() override { ran.push_back("OnDieThrown"); }
  void OnDieDone() override { ran.push_back("OnDieDone"); }
  void OnArrived() override { ran.push_back("OnArrived"); }
  void OnCategoryChosen() override { ran.push_back("OnCategoryChosen"); }
  void OnRight() override { ran.push_back("OnRight"); }
  void OnWrong() override { ran.push_back("OnWrong"); }
  void OnTimeOut() override { ran.push_back("OnTimeOut"); }
  void UpdateRolling(int32_t elapsed) override {
    ran.push_back("UpdateRolling " + std::to_string(elapsed));
  }

  std::vector<std::string> ran;
};

// Runs all 70 pairs of seven states and ten events, each on a new player so that no pair affects
// the next. Seven pairs are handled and the other 63 must be dropped.
TEST(GamePlayerTable, EveryStateTakesOnlyItsOwnEvents) {
  struct Case {
    int32_t state, event;
    const char* action;  // null: the event is dropped
    int32_t next;
  };
  const std::vector<Case> handled = {
      {PlayerRoll, PlayerDieThrown, "OnDieThrown", PlayerRolling},
      {PlayerRolling, PlayerDieSettled, "OnDieDone", PlayerMoving},
      {PlayerMoving, PlayerArrived, "OnArrived", PlayerMoving},
      {PlayerChoosingCategory, PlayerCategoryChosen, "OnCategoryChosen", PlayerAnswering},
      {PlayerAnswering, PlayerAnsweredRight, "OnRight", PlayerRoll},
      {PlayerAnswering, PlayerAnsweredWrong, "OnWrong", PlayerTurnOver},
      {PlayerAnswering, PlayerTimedOut, "OnTimeOut", PlayerTurnOver},
  };
  for (int32_t state : {0, 1, 2, 3, 4, 5, 6}) {
    for (int32_t event = 0; event <= 9; ++event) {
      Ref<NotingPlayer> player(new NotingPlayer());
      PlayerStateMachine* machine = player->GetStateMachine();
      machine->EnterState(state);
      const bool result = machine->HandleEvent(event);
      const Case* expected = nullptr;
      for (const Case& c : handled) {
        if (c.state == state && c.event == event) expected = &c;
      }
      SCOPED_TRACE("state " + std::to_string(state) + " event " + std::to_string(event));
      // Without a matching row the event must be refused entirely: a false result, no action and
      // an unchanged state.
      EXPECT_EQ(result, expected != nullptr);
      EXPECT_EQ(player->ran, expected ? Lines({expected->action}) : Lines());
      EXPECT_EQ(machine->GetState(), expected ? expected->next : state);
    }
  }
}

TEST(GamePlayerTable, OnlyTheRollingStateHasAPerFrameHandler) {
  for (int32_t state : {0, 1, 2, 3, 4, 6}) {
    Ref<NotingPlayer> player(new NotingPlayer());
    player->GetStateMachine()->EnterState(state);
    player->GetStateMachine()->Update(25);
    // The elapsed time has to arrive unchanged, so state 1 notes exactly "UpdateRolling 25" and
    // the other listed states note nothing.
    EXPECT_EQ(player->ran, state == 1 ? Lines({"UpdateRolling 25"}) : Lines()) << state;
  }
}

TEST(GamePlayerRecord, StartsOnTheHubBetweenTurnsAndResetsAllButNameAndColor) {
  Ref<GamePlayer> player(new GamePlayer("Ann", 4));
  EXPECT_EQ(player->GetName(), "Ann");
  EXPECT_EQ(player->GetColor(), 4);
  EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerTurnOver);
  EXPECT_EQ(player->GetStateMachine()->GetPreviousState(), -1);
  // The machine hangs below the player as a child node, so an update pass that reaches the player
  // reaches the machine too.
  EXPECT_EQ(player->GetFirstChild(), player->GetStateMachine());
  EXPECT_EQ(player->GetSpace(), 73);
  // Space 0 stands for no previous space, as no move has been made yet.
  EXPECT_EQ(player->GetPreviousSpace(), 0);
  EXPECT_EQ(player->GetLives(), 5);
  EXPECT_EQ(player->WedgeCount(), 0);

  player->SetSpace(12);
  player->SetPreviousSpace(9);
  player->SetWedge(3, true);
  player->SetWedge(6, true);  // no such category
  player->SetWedge(-1, true);
  player->Update(40);
  player->CountAnswer(AnswerRight, 70);
  player->CountAnswer(AnswerWrong, 0);
  // Categories run from 0 to 5, so the calls with 6 and -1 are ignored and only wedge 3 counts.
  EXPECT_EQ(player->WedgeCount(), 1);
  player->ResetStatistics();
  EXPECT_EQ(player->GetName(), "Ann");
  EXPECT_EQ(player->GetColor(), 4);
  // Everything that must return to zero is compared in one loop; space and lives follow separately
  // because they restart at 73 and 5.
  for (int32_t value : {player->GetPreviousSpace(), player->GetTotalTime(), player->GetTotalScore(),
                        player->GetLastScore(), player->GetRightAnswers(),
                        player->GetWrongAnswers(), player->GetTimeOuts(), player->GetStreak(),
                        player->GetBestStreak(), static_cast<int32_t>(player->WedgeCount())}) {
    EXPECT_EQ(value, 0);
  }
  EXPECT_EQ(player->GetSpace(), 73);
  EXPECT_EQ(player->GetLives(), 5);
}

TEST(GamePlayerRecord, ARebuiltMachineTakesTheOldOnesPlace) {
  Ref<GamePlayer> player(new GamePlayer("Ann", 1));
  // This extra reference keeps the replaced machine alive for the checks below.
  Ref<PlayerStateMachine> old(player->GetStateMachine());
  player->BuildStateMachine(PlayerRoll);
  EXPECT_NE(player->GetStateMachine(), old.get());
  EXPECT_EQ(old->GetParent(), nullptr);
  EXPECT_TRUE(old->IsFinished());
  // Only the test's own reference is left, which shows that the player has let go of the old
  // machine.
  EXPECT_EQ(old->RefCount(), 1);
  EXPECT_EQ(player->GetFirstChild(), player->GetStateMachine());
  // With no sibling, the new machine is the player's only child, so no second machine would run in
  // an update pass.
  EXPECT_EQ(player->GetFirstChild()->GetNextSibling(), nullptr);
  EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerRoll);
  EXPECT_TRUE(player->GetStateMachine()->HandleEvent(PlayerDieThrown));
}

// Adding INT32_MAX twice would overflow a signed 32-bit sum, which is undefined in C++. Both
// totals must stop at the maximum instead.
TEST(GamePlayerRecord, TheScoreAndTheTimeSaturateInsteadOfOverflowing) {
  Ref<GamePlayer> player(new GamePlayer("Ann", 0));
  player->CountAnswer(AnswerRight, INT32_MAX);
  player->CountAnswer(AnswerRight, INT32_MAX);
  EXPECT_EQ(player->GetTotalScore(), INT32_MAX);
  player->Update(INT32_MAX);
  player->Update(INT32_MAX);
  EXPECT_EQ(player->GetTotalTime(), INT32_MAX);
}

TEST(GamePlayerRecord, BonusAnswersAreCountedWithoutLivesWedgesOrEvents) {
  Ref<GamePlayer> player(new GamePlayer("Ann", 0));
  player->SetWedge(1, true);
  player->CountAnswer(AnswerRight, 30);
  player->CountAnswer(AnswerRight, 40);
  player->CountAnswer(AnswerTimeOut, 0);
  player->CountAnswer(AnswerRight, 50);
  player->CountAnswer(AnswerWrong, 0);
  // An unknown result still stores its 11 points as the last score but adds them to nothing: the
  // total stays 30 + 40 + 50 = 120 and no counter moves.
  player->CountAnswer(static_cast<AnswerResult>(9), 11);
  EXPECT_EQ(player->GetRightAnswers(), 3);
  EXPECT_EQ(player->GetWrongAnswers(), 1);
  EXPECT_EQ(player->GetTimeOuts(), 1);
  EXPECT_EQ(player->GetTotalScore(), 120);
  EXPECT_EQ(player->GetLastScore(), 11);
  EXPECT_EQ(player->GetStreak(), 0);
  // The first two right answers make the best chain; the time-out ends it, and the later single
  // right answer reaches only 1.
  EXPECT_EQ(player->GetBestStreak(), 2);
  EXPECT_EQ(player->GetLives(), 5);
  EXPECT_EQ(player->WedgeCount(), 1);
  EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerTurnOver);
}

// One player's turn under a controller on the game's board, without the screen: the
// test sends what the screen would and reads the bus.
class GamePlayerTurnTest : public HeadlessGameTest {
 protected:
  // Dropping the screen also releases the controller it had entered with, so a test has to call
  // Begin before using Controller(). The bus and the log stay.
  void SetUp() override {
    HeadlessGameTest::SetUp();
    screen.reset();  // the test itself stands in for the screen
  }

  // A game of one player (or more) set up and begun; the first player's turn is on.
  GamePlayer* Begin(int32_t mode, int players = 1, int32_t wedgesNeeded = 6,
                    bool wedgeOnAny = false) {
    // Tests call Begin repeatedly in loops. Each call sets up a new controller and new players, so
    // a player pointer from an earlier call must not be used again.
    CreateControllerOnGameBoard();
    Ref<GameRules> rules(new GameRules());
    rules->mode = mode;
    rules->wedgesNeeded = wedgesNeeded;
    rules->wedgeOnAnyQuestion = wedgeOnAny;
    Ref<PlayerList> list(new PlayerList());
    for (int i = 0; i < players; ++i) {
      list->Add(new GamePlayer("P" + std::to_string(i), GamePlayer::kNoColor));
    }
    // This function returns a value, so it cannot use ASSERT_TRUE, which needs a void function.
    EXPECT_TRUE(Controller()->StartGame(rules.get(), new TurnState(), list.get()));
    Controller()->GetStateMachine()->HandleEvent(GameMachineBeginPlay);
    // Discards the lines of the set-up and of the first turn's start, so a test sees only the
    // events it causes itself.
    log->Take();
    return Controller()->GetCurrentPlayer();
  }

  // Puts the player on `space`, waiting for the answer to a question of `category`.
  void Asking(GamePlayer* player, int32_t space, int32_t category) {
    player->SetSpace(space);
    // Entering the state directly skips die, move and arrival, and adds no lines to the log.
    player->GetStateMachine()->EnterState(PlayerAnswering);
    CurrentQuestion = new Question(1, u"?", category);
    // An arbitrary time that the tests expect to find again in the answer event.
    QuestionTimePassed = 1234;
  }

  // Unlike the screen's MoveTo, this checks neither the targets nor a path, so tests can also send
  // the player to spaces that do not exist.
  void Arrive(GamePlayer* player, int32_t space) {
    player->SetPreviousSpace(player->GetSpace());
    player->SetSpace(space);
    player->GetStateMachine()->HandleEvent(PlayerArrived);
  }

  // Every event 38 of the log as "kind score wedge question time".
  class AnswerLog : public PlayerListener {
   public:
    AnswerLog() { GameEventBus::Instance()->AddPlayerListener(this); }
    ~AnswerLog() override { GameEventBus::Instance()->RemovePlayerListener(this); }
    void OnAnswerResult(PlayerEvent* event) override {
      // Copies the event, so its values can be checked after the sender is done with it. The copy
      // means something only once count is above zero.
      last = *static_cast<PlayerEventData*>(event);
      ++count;
    }
    PlayerEventData last{0};
    int count = 0;
  };
};

TEST_F(GamePlayerTurnTest, TurnStartsAndEndsWithTheCurrentPlayersIndex) {
  GamePlayer* first = Begin(GameModeSolitaire, 3);
  Controller()->NextPlayer();
  Controller()->NextPlayer();
  EXPECT_EQ(log->Take(), Lines({"31 turn 1", "31 turn 2"}));
  // The event carries the index of the current player, not of the player it is called on: the
  // first player ends the turn, yet the line says 2.
  first->EndTurn();
  EXPECT_EQ(log->Take(), Lines({"32 turn 2 ends"}));
  EXPECT_EQ(first->GetStateMachine()->GetState(), PlayerTurnOver);
  first->StartTurn();
  EXPECT_EQ(first->GetStateMachine()->GetState(), PlayerRoll);
}

// From 41 the hub is two steps away, so a roll of 2 lists 73 even without wedges. A roll of 3
// would go past it: 73 is then listed only with all six wedges and no exact roll required. The 48,
// 54, 60, 66 and 72 are reached by crossing the hub, and 42 is missing because a move does not
// turn back.
TEST_F(GamePlayerTurnTest, TheDieListsTheReachableSpacesWithTheHubRule) {
  struct Case {
    int32_t space, roll, wedges;
    bool exactHubRoll;
    const char* line;
  };
  for (const Case& c : std::vector<Case>{
           {41, 3, 0, false, "35 rolled 3 on 41: 38 48 54 60 66 72"},
           {41, 3, 5, false, "35 rolled 3 on 41: 38 48 54 60 66 72"},
           {41, 3, 6, false, "35 rolled 3 on 41: 38 48 54 60 66 72 73"},
           {41, 3, 6, true, "35 rolled 3 on 41: 38 48 54 60 66 72"},
           {41, 2, 0, false, "35 rolled 2 on 41: 39 73"},
           {73, 1, 6, false, "35 rolled 1 on 73: 42 48 54 60 66 72"},
       }) {
    GamePlayer* player = Begin(GameModeSolitaire);
    // The rule is changed after the game has started, and the new value must count for the next
    // roll.
    Controller()->GetRules()->exactHubRollRequired = c.exactHubRoll;
    for (int32_t category = 0; category < c.wedges; ++category) player->SetWedge(category, true);
    player->SetSpace(c.space);
    Controller()->GetTurnState()->roll = c.roll;
    player->GetStateMachine()->HandleEvent(PlayerDieThrown);
    player->GetStateMachine()->HandleEvent(PlayerDieSettled);
    EXPECT_EQ(log->Take(), Lines({"34 die", c.line}));
    EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerMoving);
    // A second throw while moving changes nothing.
    EXPECT_FALSE(player->GetStateMachine()->HandleEvent(PlayerDieThrown));
  }
}

// Space 3 gives another roll, while 42 and 6 lead straight to a question. On the hub five wedges
// lead to the category choice, but six go directly to answering.
TEST_F(GamePlayerTurnTest, ArrivalDecidesBetweenAnotherRollACategoryAndAQuestion) {
  struct Case {
    int32_t space, wedges, state;
  };
  for (const Case& c : std::vector<Case>{{3, 0, PlayerRoll},
                                         {42, 0, PlayerAnswering},
                                         {6, 0, PlayerAnswering},
                                         {73, 5, PlayerChoosingCategory},
                                         {73, 6, PlayerAnswering}}) {
    GamePlayer* player = Begin(GameModeSolitaire);
    for (int32_t category = 0; category < c.wedges; ++category) player->SetWedge(category, true);
    player->SetSpace(41);
    player->GetStateMachine()->EnterState(PlayerMoving);
    Arrive(player, c.space);
    EXPECT_EQ(player->GetStateMachine()->GetState(), c.state) << c.space;
    // Arrival logs only its own line. The "37 question" line appears after a category choice, as
    // checked at the end of this test.
    EXPECT_EQ(log->Take(), Lines({"36 41->" + std::to_string(c.space)}));
  }
  // Choosing the category on the hub leads to the question.
  GamePlayer* player = Begin(GameModeSolitaire);
  player->GetStateMachine()->EnterState(PlayerChoosingCategory);
  EXPECT_TRUE(player->GetStateMachine()->HandleEvent(PlayerCategoryChosen));
  EXPECT_EQ(log->Take(), Lines({"37 question"}));
  EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerAnswering);
}

TEST_F(GamePlayerTurnTest, ArrivalOnASpaceOffTheBoardIsIgnored) {
  GamePlayer* player = Begin(GameModeSolitaire);
  // The values just below and above the spaces 1 to 73, a negative one and the largest int. For
  // each, the machine stays in PlayerMoving.
  for (int32_t space : {0, 74, -1, INT_MAX}) {
    player->SetSpace(41);
    player->GetStateMachine()->EnterState(PlayerMoving);
    Arrive(player, space);
    EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerMoving) << space;
  }
  // The log is read once after the loop, so this covers all four arrivals.
  EXPECT_EQ(log->Take(), Lines());
  // From the start the previous space is 0, which the event carries as no space.
  player->SetPreviousSpace(0);
  player->SetSpace(42);
  // The machine is still in PlayerMoving from the last ignored arrival, so it takes this one
  // without being set again.
  player->GetStateMachine()->HandleEvent(PlayerArrived);
  EXPECT_EQ(log->Take(), Lines({"36 -->42"}));
}

TEST_F(GamePlayerTurnTest, RightAnswerWinsTheQuestionsWedgeWhereTheRulesAwardOne) {
  struct Case {
    const char* what;
    int32_t space;
    bool wedgeOnAny;
    std::vector<int32_t> held;
    int32_t wedgesNeeded, category;
    bool won;
  };
  // A wedge needs a category from 0 to 5 that the player does not hold yet, and either a wedge
  // space or the wedge-on-any rule. The hub drops out once the needed wedges are in: with three
  // needed and held, category 4 wins nothing there, but still wins on wedge space 30.
  const std::vector<Case> cases = {
      {"wedge space", 6, false, {}, 6, 0, true},
      {"wedge space, the question's category counts", 6, false, {}, 6, 3, true},
      {"wedge space, category already held", 6, false, {0}, 6, 0, false},
      {"plain space", 42, false, {}, 6, 0, false},
      {"plain space, wedge on any", 42, true, {}, 6, 0, true},
      {"roll space, wedge on any", 3, true, {}, 6, 2, true},
      {"hub without all wedges", 73, false, {0, 1, 2, 3, 4}, 6, 5, false},
      {"hub without all wedges, wedge on any", 73, true, {0, 1, 2, 3, 4}, 6, 5, true},
      {"hub with all wedges, wedge on any", 73, true, {0, 1, 2}, 3, 4, false},
      {"wedge space with all wedges", 30, false, {0, 1, 2}, 3, 4, true},
      {"category below the six", 6, true, {}, 6, -1, false},
      {"category above the six", 6, true, {}, 6, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GamePlayer* player = Begin(GameModeCustom, 1, c.wedgesNeeded, c.wedgeOnAny);
    // Created anew for each case, so the count starts at zero and the listener is unregistered
    // before the next game begins.
    AnswerLog answers;
    for (int32_t category : c.held) player->SetWedge(category, true);
    Asking(player, c.space, c.category);
    player->OnAnswer(AnswerRight, 70);
    ASSERT_EQ(answers.count, 1);
    EXPECT_EQ(answers.last.WedgeWon(), c.won);
    EXPECT_EQ(answers.last.AnsweredQuestion(), CurrentQuestion.get());
    EXPECT_EQ(answers.last.TimePassed(), 1234);
    EXPECT_EQ(answers.last.Score(), 70);
    EXPECT_EQ(answers.last.ResultKind(), AnswerRight);
    // A win adds exactly one wedge: five held on the hub with wedge on any become six, and a lost
    // case leaves the number held.
    EXPECT_EQ(player->WedgeCount(), static_cast<int>(c.held.size()) + (c.won ? 1 : 0));
    if (c.won) {
      EXPECT_TRUE(player->HasWedge(c.category));
    }
    EXPECT_EQ(player->GetTotalScore(), 70);
  }
}

TEST_F(GamePlayerTurnTest, RightAnswerWithoutAQuestionCountsButWinsNothing) {
  GamePlayer* player = Begin(GameModeSolitaire);
  AnswerLog answers;
  Asking(player, 6, 0);
  // On space 6 a question of category 0 would win a wedge, so the missing question alone is what
  // prevents it here.
  CurrentQuestion = nullptr;
  player->OnAnswer(AnswerRight, 25);
  EXPECT_EQ(answers.count, 1);
  EXPECT_EQ(answers.last.AnsweredQuestion(), nullptr);
  EXPECT_FALSE(answers.last.WedgeWon());
  EXPECT_EQ(player->WedgeCount(), 0);
  EXPECT_EQ(player->GetRightAnswers(), 1);
  EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerRoll);
  EXPECT_EQ(log->Take().back(), "33 roll again");
}

TEST_F(GamePlayerTurnTest, AnswersMoveThePlayerAndTheGameOn) {
  struct Case {
    int32_t mode, livesBefore;
    AnswerResult result;
    int32_t state, lives;
    Lines lines;
  };
  // Only time attack ends the game on the last life, and "11 over" then replaces the line for the
  // turn's end. In the other modes shown lives do not matter: they fall to 0 and even to -1 while
  // the turn ends as usual.
  const std::vector<Case> cases = {
      {GameModeTimeAttack, 5, AnswerRight, PlayerRoll, 5, {"38 right 40", "33 roll again"}},
      {GameModeTimeAttack, 5, AnswerWrong, PlayerTurnOver, 4, {"38 wrong", "32 turn 0 ends"}},
      {GameModeTimeAttack, 2, AnswerTimeOut, PlayerTurnOver, 1, {"38 time-out", "32 turn 0 ends"}},
      {GameModeTimeAttack, 1, AnswerWrong, PlayerTurnOver, 0, {"38 wrong", "11 over: P0"}},
      {GameModeTimeAttack, 1, AnswerTimeOut, PlayerTurnOver, 0, {"38 time-out", "11 over: P0"}},
      {GameModeSolitaire, 1, AnswerWrong, PlayerTurnOver, 0, {"38 wrong", "32 turn 0 ends"}},
      {GameModeSolitaire, 0, AnswerTimeOut, PlayerTurnOver, -1, {"38 time-out", "32 turn 0 ends"}},
      {GameModeCustom, 1, AnswerWrong, PlayerTurnOver, 0, {"38 wrong", "32 turn 0 ends"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.result) + " " +
                 std::to_string(c.livesBefore));
    GamePlayer* player = Begin(c.mode);
    // Lives are taken by the answers of normal play.
    for (int32_t lives = 5; lives > c.livesBefore; --lives) {
      // Every pass costs one life: four wrong answers bring 5 down to 1, and a case that starts
      // with 5 skips the loop.
      Asking(player, 42, 0);
      player->GetStateMachine()->HandleEvent(PlayerAnsweredWrong);
    }
    player->GetStateMachine()->EnterState(PlayerAnswering);
    // Clears any suspension left by the turns that ended in the loop.
    player->SetSuspended(false);
    // Throws away the lines of the preparing answers, so the comparison sees only the answer under
    // test.
    log->Take();
    Asking(player, 42, 0);
    player->OnAnswer(c.result, 40);
    EXPECT_EQ(log->Take(), c.lines);
    EXPECT_EQ(player->GetStateMachine()->GetState(), c.state);
    EXPECT_EQ(player->GetLives(), c.lives);
    // The points passed in are kept as the last score even for a miss, but only a right answer
    // adds them to the total.
    EXPECT_EQ(player->GetLastScore(), 40);
    EXPECT_EQ(player->GetTotalScore(), c.result == AnswerRight ? 40 : 0);
    EXPECT_EQ(player->GetStreak(), c.result == AnswerRight ? 1 : 0);
  }
}

TEST_F(GamePlayerTurnTest, AnUnknownResultOnlyEndsTheTurn) {
  GamePlayer* player = Begin(GameModeTimeAttack);
  Asking(player, 42, 0);
  // Unlike CountAnswer, OnAnswer stores nothing for an unknown result: the 99 points do not become
  // the last score, and no answer line is logged.
  player->OnAnswer(static_cast<AnswerResult>(3), 99);
  EXPECT_EQ(log->Take(), Lines({"32 turn 0 ends"}));
  EXPECT_EQ(player->GetLastScore(), 0);
  EXPECT_EQ(player->GetLives(), 5);
  EXPECT_EQ(player->GetRightAnswers() + player->GetWrongAnswers() + player->GetTimeOuts(), 0);
}

TEST_F(GamePlayerTurnTest, ChainOfRightAnswersAndTheBestOne) {
  GamePlayer* player = Begin(GameModeSolitaire);
  // The chain runs 1, 2, 0, 1, 2, 3, 0, 1, which leaves a streak of 1 and a best of 3. Six right
  // answers at 10 points make 60.
  for (AnswerResult result : {AnswerRight, AnswerRight, AnswerWrong, AnswerRight, AnswerRight,
                              AnswerRight, AnswerTimeOut, AnswerRight}) {
    Asking(player, 42, 0);
    player->OnAnswer(result, 10);
  }
  EXPECT_EQ(player->GetStreak(), 1);
  EXPECT_EQ(player->GetBestStreak(), 3);
  EXPECT_EQ(player->GetRightAnswers(), 6);
  EXPECT_EQ(player->GetTotalScore(), 60);
}

TEST_F(GamePlayerTurnTest, TotalTimeGrowsOnlyDuringThePlayersOwnTurn) {
  Begin(GameModeSolitaire, 2);
  Ref<SceneRoot> root(new SceneRoot());
  // The update pass starts at a root node, so the controller is hung below one for this test.
  root->AddChild(Controller());
  RunUpdatePass(root.get(), 30);
  Controller()->GetStateMachine()->HandleEvent(GameMachineEndTurn);
  Controller()->NextPlayer();
  RunUpdatePass(root.get(), 20);
  // If waiting players were updated too, the first would show 50 instead of 30, and the second
  // likewise 50 instead of 20.
  EXPECT_EQ(Controller()->GetPlayers()->At(0)->GetTotalTime(), 30);
  EXPECT_EQ(Controller()->GetPlayers()->At(1)->GetTotalTime(), 20);
  // Empties the tree explicitly while the bus and the log of the fixture still exist, before the
  // local root goes out of scope.
  root->DetachAndReleaseChildren();
}

}  // namespace
