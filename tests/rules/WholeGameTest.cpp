// Whole games on the game's own board, played from the set-up to the end through the
// events the screen, the die, the token, the category choice and the question dialogs
// send.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rules/GameHarness.h"

namespace {

using Lines = std::vector<std::string>;

class WholeGameTest : public HeadlessGameTest {
 protected:
  // A turn step that asks a question: roll, walk, answer.
  Lines RollMoveAnswer(int32_t roll, int32_t target, AnswerResult result,
                       int32_t timeLeft = ScreenStandIn::kTimeLimit / 2) {
    screen->Roll(roll);
    screen->MoveTo(target);
    screen->Answer(result, timeLeft);
    return log->Take();
  }
};

TEST_F(WholeGameTest, TimeAttackRunsUntilTheLastLifeIsLost) {
  screen->SetUp(GameModeTimeAttack, {"Ann"});
  EXPECT_EQ(log->Take(), Lines({"18 ready"}));
  EXPECT_EQ(GameState(), GameStateStarted);
  GamePlayer* ann = screen->Player(0);
  EXPECT_EQ(ann->GetColor(), 0);
  EXPECT_TRUE(ann->IsSuspended());
  EXPECT_EQ(ann->GetParent(), Controller()->GetPlayersNode());

  screen->BeginPlay();
  EXPECT_EQ(log->Take(), Lines({"10 begin", "12 round 0", "31 turn 0"}));
  EXPECT_EQ(GameState(), GameStatePlaying);
  EXPECT_EQ(StateOf(0), PlayerRoll);
  EXPECT_FALSE(ann->IsSuspended());
  screen->Frame(100);

  // Out of the hub onto a spoke, a right answer with all the time left: 50 points.
  EXPECT_EQ(RollMoveAnswer(1, 42, AnswerRight, 10000),
            Lines({"34 die", "35 rolled 1 on 73: 42 48 54 60 66 72", "36 73->42", "38 right 50",
                   "33 roll again"}));
  EXPECT_EQ(StateOf(0), PlayerRoll);
  // Down the spoke to the wedge space of category 0; 60 % left and a chain of two.
  EXPECT_EQ(RollMoveAnswer(6, 6, AnswerRight, 6000),
            Lines({"34 die", "35 rolled 6 on 42: 6 44 50 56 62 68", "36 42->6", "38 right 60 wedge",
                   "14 paused", "33 roll again"}));
  EXPECT_TRUE(ann->HasWedge(0));
  EXPECT_EQ(GameState(), GameStatePaused);
  // The wedge-won sequence runs over this frame; the clocks stand still meanwhile.
  screen->Frame(300);
  EXPECT_EQ(log->Take(), Lines({"15 resumed"}));
  EXPECT_EQ(GameState(), GameStatePlaying);
  EXPECT_EQ(Controller()->GetTurnState()->gameTime, 100);
  EXPECT_EQ(ann->GetTotalTime(), 100);

  // A roll-again space: no question, another roll at once.
  screen->Roll(3);
  screen->MoveTo(9);
  EXPECT_EQ(log->Take(), Lines({"34 die", "35 rolled 3 on 6: 3 9 39", "36 6->9"}));
  EXPECT_EQ(StateOf(0), PlayerRoll);
  // A wrong answer on a wedge space wins nothing and ends the turn, and with one player
  // the round.
  EXPECT_EQ(RollMoveAnswer(3, 12, AnswerWrong),
            Lines({"34 die", "35 rolled 3 on 9: 6 12", "36 9->12", "38 wrong", "32 turn 0 ends",
                   "13 round 0 ends", "12 round 1", "31 turn 0"}));
  EXPECT_FALSE(ann->HasWedge(1));
  EXPECT_EQ(ann->GetLives(), 4);
  EXPECT_EQ(ann->GetStreak(), 0);
  EXPECT_EQ(ann->GetBestStreak(), 2);
  // The only player's next turn runs awake: its time counts again.
  screen->Frame(50);
  EXPECT_EQ(ann->GetTotalTime(), 150);
  EXPECT_EQ(Controller()->GetTurnState()->gameTime, 150);

  EXPECT_EQ(RollMoveAnswer(2, 14, AnswerTimeOut),
            Lines({"34 die", "35 rolled 2 on 12: 10 14 44", "36 12->14", "38 time-out",
                   "32 turn 0 ends", "13 round 1 ends", "12 round 2", "31 turn 0"}));
  EXPECT_EQ(RollMoveAnswer(5, 19, AnswerWrong).back(), "31 turn 0");
  EXPECT_EQ(ann->GetLives(), 2);
  EXPECT_EQ(Controller()->GetTurnState()->round, 3);
  // A right answer between the misses restarts the chain at one: 30 points.
  screen->Roll(1);
  screen->MoveTo(20);
  screen->Answer(AnswerRight, 7000);
  EXPECT_EQ(log->Take().at(3), "38 right 30");
  EXPECT_EQ(RollMoveAnswer(2, 22, AnswerWrong).back(), "31 turn 0");
  EXPECT_EQ(ann->GetLives(), 1);

  // The last life: the game is over at once, without the turn's end.
  EXPECT_EQ(RollMoveAnswer(1, 23, AnswerTimeOut),
            Lines({"34 die", "35 rolled 1 on 22: 21 23", "36 22->23", "38 time-out", "11 over: Ann",
                   "14 paused"}));
  EXPECT_EQ(ann->GetLives(), 0);
  EXPECT_EQ(GameState(), GameStatePaused);
  EXPECT_EQ(Controller()->GetStateMachine()->GetPreviousState(), GameStateOver);
  EXPECT_TRUE(ann->IsSuspended());
  EXPECT_EQ(ann->GetRightAnswers(), 3);
  EXPECT_EQ(ann->GetWrongAnswers(), 3);
  EXPECT_EQ(ann->GetTimeOuts(), 2);
  EXPECT_EQ(ann->GetTotalScore(), 50 + 60 + 30);
  EXPECT_EQ(ann->WedgeCount(), 1);
  EXPECT_EQ(Controller()->GetTurnState()->round, 4);

  // Nothing moves the game any more.
  screen->Roll(1);
  Controller()->NextPlayer();
  EXPECT_EQ(log->Take(), Lines());
  EXPECT_EQ(GameState(), GameStatePaused);
}

TEST_F(WholeGameTest, SolitaireEndsWithTheBonusRoundOfThePlayerWithEveryWedge) {
  screen->SetUp(GameModeSolitaire, {"Ann", "Bob"});
  screen->BeginPlay();
  EXPECT_EQ(log->Take(), Lines({"18 ready", "10 begin", "12 round 0", "31 turn 0"}));
  GamePlayer* ann = screen->Player(0);
  GamePlayer* bob = screen->Player(1);
  EXPECT_EQ(bob->GetColor(), 1);
  EXPECT_TRUE(bob->IsSuspended());

  // Round 0. Ann: out along the first spoke, the wedge of category 0, then a miss.
  RollMoveAnswer(6, 37, AnswerRight);
  RollMoveAnswer(1, 6, AnswerRight);
  screen->Frame();
  EXPECT_EQ(log->Take(), Lines({"15 resumed"}));
  RollMoveAnswer(6, 12, AnswerWrong);
  EXPECT_EQ(StateOf(0), PlayerTurnOver);
  // The screen shows the turn change before it passes the turn.
  screen->holdTurnChange = true;
  screen->Frame(40);
  EXPECT_EQ(log->Take(), Lines());
  EXPECT_TRUE(ann->IsSuspended());
  screen->holdTurnChange = false;
  screen->Frame(40);
  EXPECT_EQ(log->Take(), Lines({"31 turn 1"}));
  EXPECT_TRUE(ann->IsSuspended());
  EXPECT_FALSE(bob->IsSuspended());
  EXPECT_EQ(StateOf(1), PlayerRoll);

  // Bob: a time-out; the round wraps to Ann.
  EXPECT_EQ(RollMoveAnswer(2, 41, AnswerTimeOut),
            Lines({"34 die", "35 rolled 2 on 73: 41 47 53 59 65 71", "36 73->41", "38 time-out",
                   "32 turn 1 ends"}));
  screen->Frame();
  EXPECT_EQ(log->Take(), Lines({"13 round 0 ends", "12 round 1", "31 turn 0"}));

  // Round 1. Ann wins the wedges of categories 2, 3 and 4 in one turn, then misses.
  RollMoveAnswer(6, 18, AnswerRight);
  screen->Frame();
  RollMoveAnswer(6, 24, AnswerRight);
  screen->Frame();
  RollMoveAnswer(6, 30, AnswerRight);
  screen->Frame();
  EXPECT_EQ(ann->WedgeCount(), 4);
  EXPECT_EQ(ann->GetStreak(), 3);
  RollMoveAnswer(6, 36, AnswerWrong);
  screen->Frame();
  log->Take();
  // Bob: a question, a roll-again space, a miss. Outside time attack the lives may run
  // out without ending the game.
  RollMoveAnswer(6, 5, AnswerRight);
  screen->Roll(2);
  screen->MoveTo(3);
  EXPECT_EQ(StateOf(1), PlayerRoll);
  RollMoveAnswer(6, 39, AnswerWrong);
  EXPECT_EQ(bob->GetLives(), 3);
  screen->Frame();
  EXPECT_EQ(log->Take(), Lines({"13 round 1 ends", "12 round 2", "31 turn 0"}));

  // Round 2. Ann goes back for the wedges of categories 5 and 1 and completes the set;
  // after the last wedge's sequence the bonus round opens.
  EXPECT_EQ(RollMoveAnswer(2, 34, AnswerRight).at(3), "38 right 20");
  EXPECT_EQ(RollMoveAnswer(2, 36, AnswerRight),
            Lines({"34 die", "35 rolled 2 on 34: 32 36", "36 34->36", "38 right 40 wedge",
                   "14 paused", "33 roll again"}));
  screen->Frame();
  RollMoveAnswer(6, 6, AnswerRight);
  EXPECT_FALSE(ann->HasAllWedges());
  EXPECT_EQ(RollMoveAnswer(6, 12, AnswerRight),
            Lines({"34 die", "35 rolled 6 on 6: 12 36 42", "36 6->12", "38 right 80 wedge",
                   "14 paused", "33 roll again"}));
  EXPECT_TRUE(ann->HasAllWedges());
  screen->Frame();
  EXPECT_EQ(log->Take(), Lines({"15 resumed", "16 bonus"}));
  EXPECT_TRUE(screen->BonusRoundOpen());
  EXPECT_EQ(StateOf(0), PlayerTurnOver);
  EXPECT_EQ(GameState(), GameStatePlaying);

  // The bonus round counts its answers without events; its first miss ends the game.
  const int32_t scoreBefore = ann->GetTotalScore();
  screen->BonusAnswer(AnswerRight, 10000);
  screen->BonusAnswer(AnswerRight, 10000);
  EXPECT_EQ(log->Take(), Lines());
  screen->BonusAnswer(AnswerWrong);
  EXPECT_EQ(log->Take(), Lines({"11 over: Ann Bob", "14 paused"}));
  EXPECT_EQ(ann->GetTotalScore(), scoreBefore + 50 * 1 + 50 * 2);
  EXPECT_EQ(ann->GetLives(), 3);
  EXPECT_EQ(ann->WedgeCount(), 6);
  EXPECT_EQ(ann->GetWrongAnswers(), 3);
  EXPECT_TRUE(ann->IsSuspended());
  EXPECT_EQ(Controller()->GetStateMachine()->GetPreviousState(), GameStateOver);
}

TEST_F(WholeGameTest, AWinOnTheHubInTheFirstRoundLetsTheRoundFinish) {
  screen->SetUp(GameModeCustom, {"Ann", "Bob", "Cy"});
  GamePlayer* bob = screen->Player(1);
  for (int32_t category = 0; category < 6; ++category) bob->SetWedge(category, true);
  screen->BeginPlay();
  log->Take();
  RollMoveAnswer(1, 42, AnswerWrong);
  screen->Frame();
  EXPECT_EQ(log->Take(), Lines({"31 turn 1"}));

  // Bob holds every wedge: from one link away, a roll of 3 may enter the hub, where the
  // question is the winning one without a category choice.
  RollMoveAnswer(1, 42, AnswerRight);
  screen->Roll(3);
  screen->MoveTo(73);
  EXPECT_EQ(log->Take(), Lines({"34 die", "35 rolled 3 on 42: 39 47 53 59 65 71 73", "36 42->73"}));
  EXPECT_EQ(StateOf(1), PlayerAnswering);
  screen->WheelStopsAt(2);
  screen->Answer(AnswerRight, 10000);
  EXPECT_EQ(log->Take(), Lines({"38 right 100", "32 turn 1 ends"}));
  EXPECT_TRUE(Controller()->GetTurnState()->lastRound);

  // Cy still has the turn of this round; the game ends when the round does.
  screen->Frame();
  EXPECT_EQ(log->Take(), Lines({"31 turn 2"}));
  RollMoveAnswer(2, 41, AnswerWrong);
  screen->Frame();
  EXPECT_EQ(log->Take(), Lines({"13 round 0 ends", "11 over: Bob Ann Cy", "14 paused"}));
  EXPECT_EQ(Controller()->GetStateMachine()->GetPreviousState(), GameStateOver);
}

TEST_F(WholeGameTest, AWinOnTheHubInALaterRoundEndsTheGameAtOnce) {
  screen->SetUp(GameModeSolitaire, {"Ann", "Bob"});
  GamePlayer* bob = screen->Player(1);
  for (int32_t category = 0; category < 6; ++category) bob->SetWedge(category, true);
  screen->BeginPlay();
  RollMoveAnswer(1, 42, AnswerWrong);
  screen->Frame();
  RollMoveAnswer(1, 48, AnswerWrong);
  screen->Frame();
  RollMoveAnswer(1, 41, AnswerWrong);
  screen->Frame();
  log->Take();
  EXPECT_EQ(Controller()->GetTurnState()->round, 1);
  screen->Roll(2);
  screen->MoveTo(73);
  screen->WheelStopsAt(4);
  screen->Answer(AnswerRight, 10000);
  EXPECT_EQ(log->Take(), Lines({"34 die", "35 rolled 2 on 48: 42 46 54 60 66 72 73", "36 48->73",
                                "38 right 50", "11 over: Bob Ann", "14 paused"}));
  EXPECT_FALSE(Controller()->GetTurnState()->lastRound);
}

// The wedge that completes the set is won on the hub (with a wedge for any question),
// and its presentation pauses the game while the answer is still being handled: the
// answer's own word that the game is won arrives at a paused machine and is lost. The
// game is still won, as the screen opens the bonus round when the wedge has been shown,
// and the bonus round ends the game.
TEST_F(WholeGameTest, CompletingTheWedgesOnTheHubWhileTheWedgeIsShownStillEndsTheGame) {
  screen->SetUp(GameModeSolitaire, {"Ann", "Bob"}, /*wedgeOnAny=*/true);
  GamePlayer* ann = screen->Player(0);
  for (int32_t category = 0; category < 5; ++category) ann->SetWedge(category, true);
  screen->BeginPlay();
  RollMoveAnswer(1, 42, AnswerRight);
  screen->Roll(1);
  screen->MoveTo(73);
  EXPECT_EQ(StateOf(0), PlayerChoosingCategory);
  screen->ChooseCategory(5);
  log->Take();
  screen->Answer(AnswerRight, 10000);
  EXPECT_EQ(log->Take(), Lines({"38 right 100 wedge", "14 paused"}));
  EXPECT_TRUE(ann->HasAllWedges());
  EXPECT_TRUE(Controller()->GetTurnState()->lastRound);
  EXPECT_EQ(GameState(), GameStatePaused);

  screen->Frame();
  EXPECT_EQ(log->Take(), Lines({"15 resumed", "16 bonus"}));
  for (int answer = 0; answer < 5; ++answer) screen->BonusAnswer(AnswerRight);
  EXPECT_EQ(log->Take(), Lines({"11 over: Ann Bob", "14 paused"}));
  EXPECT_EQ(ann->GetRightAnswers(), 7);
  // Bob never had a turn.
  EXPECT_EQ(screen->Player(1)->GetTotalTime(), 0);
  EXPECT_EQ(StateOf(1), PlayerTurnOver);
}

}  // namespace
