/*
 * Drives a GameController by direct calls and by raw events to its state machine, then compares
 * the lines the event bus log collected with the expected ones. The fixture puts a new controller
 * on the game's board for each test; Start hands it rules, a turn state and players, and Play goes
 * on to the first turn. Taking the log empties it, so each check sees just what was posted since
 * the last one. The tests after that cover turn order, ranking, nested pauses, clocks and the
 * controller being released by a listener in mid-call. The last two build their controller without
 * the fixture, to check where the board comes from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/storage/MediaArchive.h"
#include "rules/Board.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/PathFinder.h"
#include "tests/rules/BoardTrees.h"
#include "tests/rules/GameHarness.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/TempDir.h"

namespace {

using Lines = std::vector<std::string>;

// A controller on the game's board without the screen: the test sends what the screen
// would and reads the bus.
class GameControllerTest : public HeadlessGameTest {
 protected:
  void SetUp() override {
    HeadlessGameTest::SetUp();
    screen.reset();
    CreateControllerOnGameBoard();
  }

  // Players named P0, P1, ... with the given colors.
  static Ref<PlayerList> Players(const std::vector<int32_t>& colors) {
    Ref<PlayerList> list(new PlayerList());
    for (size_t i = 0; i < colors.size(); ++i) {
      list->Add(new GamePlayer("P" + std::to_string(i), colors[i]));
    }
    return list;
  }

  // The rules and the turn state are held here only by references that end with this call, so what
  // Turn() reads later depends on the controller keeping its own.
  bool Start(PlayerList* players, int32_t mode = GameModeSolitaire) {
    Ref<GameRules> rules(new GameRules());
    rules->mode = mode;
    rules->wedgesNeeded = 6;
    return Controller()->StartGame(rules.get(), Ref<TurnState>(new TurnState()).get(), players);
  }

  // A game of `count` players begun, with the first player's turn on.
  void Play(int count) {
    std::vector<int32_t> colors(static_cast<size_t>(count), GamePlayer::kNoColor);
    // A failed ASSERT in a helper leaves the helper, not the calling test, so the test would go on
    // without a begun game.
    ASSERT_TRUE(Start(Players(colors).get()));
    Send(GameMachineBeginPlay);
    // Drops the lines of the start, the round and the first turn, so a test's first Take shows
    // only its own steps.
    log->Take();
  }

  // Goes straight to the state machine, past NextPlayer and PauseGame with its depth count. The
  // result is what the machine reports for the event.
  bool Send(int32_t event) { return Controller()->GetStateMachine()->HandleEvent(event); }
  TurnState* Turn() const { return Controller()->GetTurnState(); }
};

// Walks five states against the events 0 to 11, 60 pairs in all, so a transition added or lost by
// mistake shows up even where nobody thought of testing it.
TEST_F(GameControllerTest, GameTableRoutesEveryEventOfEveryState) {
  struct Case {
    int32_t state, event, next;
    Lines lines;
  };
  // Every handled pair, with what its action posts in a one-player game whose first
  // turn is on (state 3 is entered from 2). Every other pair is dropped.
  const std::vector<Case> handled = {
      {0, 1, 1, {"18 ready"}},
      {1, 2, 2, {"10 begin", "12 round 0", "31 turn 0"}},
      {2, 3, 2, {"12 round 0", "31 turn 0"}},
      {2, 4, 2, {"31 turn 0"}},
      {2, 5, 2, {"32 turn 0 ends"}},
      {2, 6, 2, {"13 round 0 ends", "12 round 1", "31 turn 0"}},
      {2, 7, 5, {"11 over: P0"}},
      {2, 8, 2, {"16 bonus"}},
      {3, 10, 2, {"15 resumed"}},
  };
  for (int32_t state : {0, 1, 2, 3, 5}) {
    for (int32_t event = 0; event <= 11; ++event) {
      SCOPED_TRACE("state " + std::to_string(state) + " event " + std::to_string(event));
      // A new controller for each pair keeps the round number and the pause depth of one pair out
      // of the next.
      CreateControllerOnGameBoard();
      ASSERT_TRUE(Start(Players({GamePlayer::kNoColor}).get()));
      GameStateMachine* machine = Controller()->GetStateMachine();
      // The state is entered directly instead of by events. State 3 goes through 2 first, because
      // event 10 leads back to the state before it, which the table expects to be 2.
      machine->EnterState(state == 3 ? 2 : state);
      if (state == 3) machine->EnterState(3);
      // Entering a state can post lines of its own; they must not count as the answer to the event
      // under test.
      log->Take();
      // Stays null for a pair that is not in the table. The checks below then expect a false
      // result, an unchanged state and an empty log.
      const Case* expected = nullptr;
      for (const Case& c : handled) {
        if (c.state == state && c.event == event) expected = &c;
      }
      const bool result = Send(event);
      // Pausing has no row in the table because it does the same from each of the five states: it
      // remembers the state it came from, suspends the controller and posts one line.
      if (event == GameMachinePause) {
        EXPECT_TRUE(result);
        EXPECT_EQ(machine->GetState(), GameStatePaused);
        EXPECT_EQ(machine->GetPreviousState(), state);
        EXPECT_EQ(log->Take(), Lines({"14 paused"}));
        EXPECT_TRUE(Controller()->IsSuspended());
        continue;
      }
      EXPECT_EQ(result, expected != nullptr);
      EXPECT_EQ(machine->GetState(), expected ? expected->next : state);
      EXPECT_EQ(log->Take(), expected ? expected->lines : Lines());
    }
  }
}

// Colors already chosen stay, and players with 6 get the lowest free color in list order. In {3,
// 6, 0, 6} the colors 3 and 0 are taken, so the two open players get 1 and 2.
TEST_F(GameControllerTest, StartGameTakesThePlayersUnderItsNodeAndColorsThem) {
  struct Case {
    std::vector<int32_t> before, after;
  };
  // The row {6, 0} shows that chosen colors are gathered before any is handed out: the first
  // player gets 1, since the second one holds 0. The row {5, 5, 6} shows that a color chosen twice
  // is left as it is.
  for (const Case& c : std::vector<Case>{
           {{6, 0}, {1, 0}},
           {{6, 6, 6}, {0, 1, 2}},
           {{3, 6, 0, 6}, {3, 1, 0, 2}},
           {{6, 6, 6, 6, 6, 6}, {0, 1, 2, 3, 4, 5}},
           {{5, 5, 6}, {5, 5, 0}},
           {{2}, {2}},
       }) {
    CreateControllerOnGameBoard();
    // The first player arrives under another parent and marked as finished, so the checks below
    // can tell that StartGame moves the node and clears the flag instead of finding both right by
    // chance.
    Ref<GameNode> formerParent(new GameNode());
    Ref<PlayerList> players = Players(c.before);
    formerParent->AddChild(players->At(0));
    players->At(0)->SetFinished(true);
    ASSERT_TRUE(Start(players.get()));
    std::vector<int32_t> colors;
    for (const Ref<GamePlayer>& player : players->Players()) {
      colors.push_back(player->GetColor());
      EXPECT_EQ(player->GetParent(), Controller()->GetPlayersNode());
      // Players wait suspended after StartGame, since no turn has begun yet.
      EXPECT_TRUE(player->IsSuspended());
      EXPECT_FALSE(player->IsFinished());
    }
    EXPECT_EQ(colors, c.after);
    EXPECT_EQ(formerParent->GetFirstChild(), nullptr);
    EXPECT_EQ(Controller()->GetPlayerCount(), static_cast<int>(c.before.size()));
    EXPECT_EQ(Controller()->GetPlayerIndex(players->At(0)), 0);
    EXPECT_EQ(log->Take(), Lines({"18 ready"}));
  }
}

// There are six colors, so a seventh player cannot get one. A refusal has to come before anything
// is changed: the caller still owns the players and may start again with fewer.
TEST_F(GameControllerTest, StartGameRefusesMorePlayersThanColorsAndMissingParts) {
  Ref<PlayerList> seven = Players({6, 6, 6, 6, 6, 6, 6});
  EXPECT_FALSE(Start(seven.get()));
  // Six chosen colors and one open player: the refusal does not depend on how many colors are
  // still to be handed out.
  Ref<PlayerList> taken = Players({0, 1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(Start(taken.get()));
  Ref<GameRules> rules(new GameRules());
  Ref<TurnState> turn(new TurnState());
  Ref<PlayerList> one = Players({6});
  EXPECT_FALSE(Controller()->StartGame(nullptr, turn.get(), one.get()));
  EXPECT_FALSE(Controller()->StartGame(rules.get(), nullptr, one.get()));
  EXPECT_FALSE(Controller()->StartGame(rules.get(), turn.get(), nullptr));
  // Nothing was taken.
  EXPECT_EQ(seven->At(0)->GetColor(), 6);
  EXPECT_EQ(seven->At(0)->GetParent(), nullptr);
  EXPECT_EQ(Controller()->GetPlayerCount(), 0);
  EXPECT_EQ(Controller()->GetRules(), nullptr);
  // The machine has not moved either, so a later valid StartGame would begin from the same state
  // as on a new controller.
  EXPECT_EQ(Controller()->GetStateMachine()->GetState(), GameStateNew);
  EXPECT_EQ(log->Take(), Lines());
}

TEST_F(GameControllerTest, HooksDealForEveryNewGameAndFollowTheControllersLife) {
  // Static, so the lambdas reach it without a capture. It outlives the test and is therefore
  // cleared before use.
  static Lines calls;
  calls.clear();
  GameControllerHooks hooks;
  // Notes the machine's state at the moment of the call. The value 1 expected below shows that the
  // questions are dealt after the machine has left the new state.
  hooks.dealQuestions = [] {
    calls.push_back("deal in state " +
                    std::to_string(GameController::Instance()->GetStateMachine()->GetState()));
  };
  hooks.createRecorder = [] { calls.push_back("recorder created"); };
  hooks.releaseRecorder = [] { calls.push_back("recorder released"); };
  GameController::SetHooks(hooks);
  // The controller of the set-up goes, a new one comes.
  CreateControllerOnGameBoard();
  // The old controller is released before the new one is created, so two recorders do not exist at
  // the same time.
  EXPECT_EQ(calls, Lines({"recorder released", "recorder created"}));
  calls.clear();
  ASSERT_TRUE(Start(Players({6}).get()));
  EXPECT_EQ(calls, Lines({"deal in state 1"}));
  EXPECT_EQ(log->Take(), Lines({"18 ready"}));
  calls.clear();
  GameController::ReleaseInstance();
  EXPECT_EQ(calls, Lines({"recorder released"}));
  // The hooks are set on the class and outlast the controller. Without this reset, later tests
  // would run these lambdas.
  GameController::SetHooks(GameControllerHooks());
}

// Ending a turn and passing it on are two steps: the event posts only the end of the turn, while
// NextPlayer picks the next player and posts the start. When the last player passes, NextPlayer
// also closes the round and opens the next one before turn 0 starts.
TEST_F(GameControllerTest, RoundsCountFromZeroAndWrapAfterTheLastPlayer) {
  Play(3);
  Lines expected;
  for (int round = 0; round < 3; ++round) {
    for (int player = 0; player < 3; ++player) {
      Send(GameMachineEndTurn);
      Controller()->NextPlayer();
    }
  }
  const Lines lines = log->Take();
  // The start of turn 0 is missing at the front because Play has already taken it from the log.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7),
            Lines({"32 turn 0 ends", "31 turn 1", "32 turn 1 ends", "31 turn 2", "32 turn 2 ends",
                   "13 round 0 ends", "12 round 1"}));
  // Nine passes among three players complete rounds 0, 1 and 2, so the ninth ends round 2 and
  // opens round 3 with player 0.
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
            Lines({"13 round 2 ends", "12 round 3", "31 turn 0"}));
  EXPECT_EQ(Turn()->round, 3);
  EXPECT_EQ(Turn()->currentPlayer, 0);
}

// Covers two kinds of emptiness: no game set at all, and a game started with an empty list. In
// both the calls must return without reaching for a current player.
TEST_F(GameControllerTest, WithoutPlayersNothingStartsOrPasses) {
  Controller()->NextPlayer();
  EXPECT_EQ(Controller()->GetCurrentPlayer(), nullptr);
  // The value -1 means "no such player" here and "no current player" in the wedge count below,
  // which keeps it apart from a player with 0 wedges.
  EXPECT_EQ(Controller()->GetPlayerIndex(nullptr), -1);
  EXPECT_EQ(Controller()->CurrentPlayerWedgeCount(), -1);
  // An empty list is accepted, unlike a null one. The game and its round then begin, but no turn
  // line is posted and the final ranking names nobody.
  ASSERT_TRUE(Start(Players({}).get()));
  Send(GameMachineBeginPlay);
  Controller()->NextPlayer();
  Send(GameMachineEndTurn);
  Send(GameMachineGameOver);
  EXPECT_EQ(log->Take(), Lines({"18 ready", "10 begin", "12 round 0", "11 over:"}));
  EXPECT_EQ(Turn()->currentPlayer, 0);
}

// The sort has to be stable. P1 and P4 have 5 wedges, P0, P2 and P5 have 2 and P3 has none, which
// gives P1 P4 P0 P2 P5 P3; ties keep the order of the list.
TEST_F(GameControllerTest, RankingPutsMoreWedgesFirstAndKeepsTurnOrderAmongEquals) {
  Play(6);
  const std::vector<int> wedges = {2, 5, 2, 0, 5, 2};
  for (int i = 0; i < 6; ++i) {
    for (int c = 0; c < wedges[static_cast<size_t>(i)]; ++c) {
      Controller()->GetPlayers()->At(i)->SetWedge(c, true);
    }
  }
  Send(GameMachineGameOver);
  EXPECT_EQ(log->Take(), Lines({"11 over: P1 P4 P0 P2 P5 P3"}));
  // The end of the game also stops the player whose turn was on.
  EXPECT_TRUE(Controller()->GetCurrentPlayer()->IsSuspended());
}

// Two owners may pause independently, and play goes on only after both have resumed. PauseGame
// counts the depth; the event and the state change belong to the first pause and to the last
// resume.
TEST_F(GameControllerTest, NestedPausesCostOnePauseAndOneResume) {
  Play(1);
  Ref<SceneRoot> root(new SceneRoot());
  // The update pass walks down from a scene root, so the controller must hang under one for its
  // clocks to run.
  root->AddChild(Controller());
  Controller()->PauseGame();
  Controller()->PauseGame();
  EXPECT_EQ(Controller()->GetPauseDepth(), 2);
  EXPECT_EQ(log->Take(), Lines({"14 paused"}));
  // Paused: the clocks stand still and the machine takes no event.
  RunUpdatePass(root.get(), 500);
  EXPECT_EQ(Turn()->gameTime, 0);
  EXPECT_EQ(Controller()->GetCurrentPlayer()->GetTotalTime(), 0);
  // While paused, HandleEvent reports true although nothing happens: no line is posted and the
  // state stays paused. A true result is no proof that the event had an effect.
  EXPECT_TRUE(Send(GameMachineGameOver));
  // A pause sent to the machine does not raise the depth, which is why the two calls to ResumeGame
  // below are enough.
  EXPECT_TRUE(Send(GameMachinePause));
  EXPECT_EQ(log->Take(), Lines());
  Controller()->ResumeGame();
  EXPECT_EQ(log->Take(), Lines());
  EXPECT_EQ(Controller()->GetStateMachine()->GetState(), GameStatePaused);
  Controller()->ResumeGame();
  EXPECT_EQ(log->Take(), Lines({"15 resumed"}));
  EXPECT_EQ(Controller()->GetStateMachine()->GetState(), GameStatePlaying);
  EXPECT_EQ(Controller()->GetPauseDepth(), 0);
  // Only this pass counts. The 500 that went by during the pause are not made up for, so both
  // clocks read 40.
  RunUpdatePass(root.get(), 40);
  EXPECT_EQ(Turn()->gameTime, 40);
  EXPECT_EQ(Controller()->GetCurrentPlayer()->GetTotalTime(), 40);
  // Takes the controller out of the local root before that root is destroyed at the end of the
  // test.
  root->DetachAndReleaseChildren();
}

namespace {

// Drops the process-wide controller, as the game screen does when its game ends, on the
// one game event it waits for.
class ControllerDropper : public GameListener {
 public:
  // The id must be one of the four events handled below: 18, 13, 14 or 15. For another id the
  // dropper would hear nothing and the controller would stay.
  explicit ControllerDropper(int32_t id) : id_(id) {
    GameEventBus::Instance()->AddGameListener(this);
  }
  ~ControllerDropper() override { GameEventBus::Instance()->RemoveGameListener(this); }

  void OnPlayersReady(GameEvent* event) override { Drop(event); }
  void OnRoundEnd(GameEvent* event) override { Drop(event); }
  void OnPause(GameEvent* event) override { Drop(event); }
  void OnResume(GameEvent* event) override { Drop(event); }

 private:
  // Runs inside the post, while the controller's own method is still on the stack.
  void Drop(GameEvent* event) {
    if (event->id == id_) GameController::ReleaseInstance();
  }

  int32_t id_;
};

}  // namespace

// Each method posts an event and then has to return through an object whose last outside reference
// may have gone during that post. The controller must hold itself until the call is over.
TEST_F(GameControllerTest, AControllerDroppedByAListenerLivesUntilTheCallReturns) {
  struct Case {
    const char* call;
    int32_t dropOn;
    void (*run)(GameController*);
  } cases[] = {
      {"StartGame", 18,
       [](GameController* controller) {
         Ref<PlayerList> players(new PlayerList());
         players->Add(new GamePlayer("P0", GamePlayer::kNoColor));
         controller->StartGame(Ref<GameRules>(new GameRules()).get(),
                               Ref<TurnState>(new TurnState()).get(), players.get());
       }},
      {"PauseGame", 14, [](GameController* controller) { controller->PauseGame(); }},
      {"ResumeGame", 15,
       [](GameController* controller) {
         // This pause posts 14, which the dropper for 15 ignores, so the controller is still there
         // to be resumed.
         controller->PauseGame();
         controller->ResumeGame();
       }},
      {"NextPlayer", 13, [](GameController* controller) { controller->NextPlayer(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    CreateControllerOnGameBoard();
    // StartGame is run on a controller without a game. The other calls need a game with its turn
    // on; with one player, NextPlayer already passes the last one and so ends the round with event
    // 13.
    if (c.dropOn != 18) Play(1);
    ControllerDropper dropper(c.dropOn);
    c.run(Controller());
    EXPECT_EQ(Controller(), nullptr);
  }
}

TEST_F(GameControllerTest, AResumeWithoutAPauseChangesNothing) {
  Play(1);
  Controller()->ResumeGame();
  Controller()->ResumeGame();
  // Two stray resumes leave the depth at 0. If they took it to -2, the next pause would not be the
  // first one and would go unnoticed.
  EXPECT_EQ(Controller()->GetPauseDepth(), 0);
  EXPECT_EQ(log->Take(), Lines());
  // The next pause is a real one.
  Controller()->PauseGame();
  EXPECT_EQ(log->Take(), Lines({"14 paused"}));
  EXPECT_EQ(Controller()->GetStateMachine()->GetState(), GameStatePaused);
  Controller()->ResumeGame();
  EXPECT_EQ(Controller()->GetStateMachine()->GetState(), GameStatePlaying);
}

// A pause remembers the state it interrupted, so resuming must lead back there and not always into
// play. GameStateNew is the state of a controller just created and needs no start.
TEST_F(GameControllerTest, PausingAfterTheGameAndBeforeItReturnsThere) {
  for (int32_t state : {GameStateNew, GameStateStarted, GameStateOver}) {
    CreateControllerOnGameBoard();
    if (state != GameStateNew) {
      ASSERT_TRUE(Start(Players({6}).get()));
    }
    if (state == GameStateOver) {
      Send(GameMachineBeginPlay);
      Send(GameMachineGameOver);
    }
    ASSERT_EQ(Controller()->GetStateMachine()->GetState(), state);
    Controller()->PauseGame();
    Controller()->ResumeGame();
    EXPECT_EQ(Controller()->GetStateMachine()->GetState(), state);
    EXPECT_FALSE(Controller()->IsSuspended());
    EXPECT_FALSE(Controller()->GetStateMachine()->IsSuspended());
  }
}

TEST_F(GameControllerTest, GameTimeCountsOnlyWithAGameSet) {
  Ref<SceneRoot> root(new SceneRoot());
  root->AddChild(Controller());
  // No turn state is set yet, so these 100 are lost and the clock reads 30 after the next pass.
  RunUpdatePass(root.get(), 100);
  ASSERT_TRUE(Start(Players({6}).get()));
  // Game time already runs in the started state, before GameMachineBeginPlay is sent.
  RunUpdatePass(root.get(), 30);
  EXPECT_EQ(Turn()->gameTime, 30);
  // A clock left running for ever stops at the largest time instead of overflowing.
  RunUpdatePass(root.get(), INT32_MAX);
  EXPECT_EQ(Turn()->gameTime, INT32_MAX);
  root->DetachAndReleaseChildren();
}

TEST_F(GameControllerTest, TheControllerIsTheRunningGameOfThePathFinderWhileItLives) {
  GameController* controller = Controller();
  EXPECT_EQ(PathFinder::Game(), controller);
  ASSERT_NE(GameController::GetPathFinder(), nullptr);
  EXPECT_EQ(controller->GetBoard()->GetPosition(73)->IsHub(), true);
  // The state machine is the first child and the players' node follows it; the test pins this
  // order.
  EXPECT_EQ(controller->GetFirstChild(), controller->GetStateMachine());
  EXPECT_EQ(controller->GetFirstChild()->GetNextSibling(), controller->GetPlayersNode());
  // Before a game is set there are no rules to ask, and the answers fall back to 0 and false.
  EXPECT_EQ(controller->WedgesNeeded(), 0);
  EXPECT_FALSE(controller->ExactHubRollRequired());
  // The local pointer is not used after this; the checks below go through the static accessors.
  GameController::ReleaseInstance();
  EXPECT_EQ(GameController::Instance(), nullptr);
  EXPECT_EQ(PathFinder::Game(), nullptr);
  EXPECT_EQ(GameController::GetPathFinder(), nullptr);
}

// Every space and link of two boards.
void ExpectSameBoard(const Board* a, const Board* b) {
  // Spaces are numbered from 1, not from 0.
  for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
    SCOPED_TRACE(space);
    const PositionData* x = a->GetPosition(space);
    const PositionData* y = b->GetPosition(space);
    EXPECT_EQ(x->IdPosition(), y->IdPosition());
    EXPECT_EQ(x->Category(), y->Category());
    EXPECT_EQ(x->IsWedge(), y->IsWedge());
    EXPECT_EQ(x->IsRoll(), y->IsRoll());
    EXPECT_EQ(x->IsHub(), y->IsHub());
    EXPECT_EQ(x->Neighbours(), y->Neighbours());
  }
}

TEST(GameControllerBoard, ReadsTheBoardFileFromTheMediaArchiveAsTheGameDoes) {
  // The expected board is built directly from the source file, so the comparison does not depend
  // on the archive that it checks.
  Ref<PropertyNode> source = ReadPropertyTree(ORBQUIZ_SOURCE_DIR "/media/properties/board.xml");
  ASSERT_TRUE(source);
  Ref<Board> expected(new Board(source.get()));
  {
    ScopedCurrentFolder inBuild(ORBQUIZ_BINARY_DIR);
    MediaArchive::Create("", kStoragePlainDisk);
    // Opening the archive switches the default storage mode. Without this check a missing archive
    // could let the board come from the disk file, and the test would pass without testing the
    // archive.
    ASSERT_EQ(DefaultStorageMode.load(), kStoragePlainArchive) << "media.dat is not built";
    GameController::Create();
    // The board has been read by now, so the archive can close before the comparison.
    MediaArchive::ReleaseInstance();
  }
  ExpectSameBoard(GameController::Instance()->GetBoard(), expected.get());
  EXPECT_EQ(GameController::Instance()->GetBoard()->GetPosition(73)->NeighbourCount(), 6);
  GameController::ReleaseInstance();
}

// An empty current folder offers neither an archive nor a board file. The board still answers for
// each space with a position of id 0 and no neighbours, so callers need no null check.
TEST(GameControllerBoard, WithoutABoardFileTheBoardIsEmptyAndNothingFails) {
  TempDir empty;
  {
    ScopedCurrentFolder inEmpty(empty.Path());
    GameController::Create();
  }
  GameController* controller = GameController::Instance();
  for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
    const PositionData* position = controller->GetBoard()->GetPosition(space);
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->IdPosition(), 0);
    EXPECT_EQ(position->NeighbourCount(), 0);
    EXPECT_FALSE(position->IsHub());
  }
  std::vector<int32_t> targets;
  // Space 73 has no links on this board, so a search of one step finds no target.
  GameController::GetPathFinder()->FindTargets(73, 1, &targets);
  EXPECT_TRUE(targets.empty());
  GameController::ReleaseInstance();
}

}  // namespace
