// The game screen's turn flow: the start of play after the players appear, also when a
// pause falls into its last wait, and the turn handed from player to player.

#include <gtest/gtest.h>

#include "core/object/Ref.h"
#include "core/properties/GlobalVariables.h"
#include "core/text/Text.h"
#include "game/scenes/SceneGame.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/PlayerList.h"
#include "rules/TurnState.h"
#include "tests/game/GameScreenFixtures.h"
#include "ui/Label.h"

namespace {

using SceneGameTurnsTest = TimeAttackScreenTest;

TEST_F(SceneGameTurnsTest, PlayBeginsAfterThePlayersAppear) {
  SceneGame::PresentNextPlayer(game, nullptr);
  EXPECT_EQ(GameState(), 1);
  Run(600);
  EXPECT_EQ(GameState(), 2);
}

TEST_F(SceneGameTurnsTest, APauseInTheLastWaitHoldsTheStartOfPlay) {
  SceneGame::PresentNextPlayer(game, nullptr);
  GameController::Instance()->PauseGame();
  Run(1000);
  GameController::Instance()->ResumeGame();
  Run(600);
  EXPECT_EQ(GameState(), 2);
}

TEST_F(SceneGameTurnsTest, WithOnePlayerTheNextRoundStartsOnTheNextFrame) {
  SceneGame::PresentNextPlayer(game, nullptr);
  Run(600);
  const TurnState* turn = GameController::Instance()->GetTurnState();
  game->OnTurnEnd(nullptr);
  Frame();
  EXPECT_EQ(turn->round, 1);
  EXPECT_EQ(turn->currentPlayer, 0);
}

// A solitaire game of "ann" and "bob" on the game screen, play started.
class TwoPlayerTurnsTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    game = MakeGameScreen();
    ASSERT_NE(game, nullptr);
    Ref<GameRules> rules(new GameRules());
    rules->mode = GameModeSolitaire;
    rules->wedgesNeeded = 6;
    Ref<PlayerList> players(new PlayerList());
    players->Add(new GamePlayer("ann", 0));
    players->Add(new GamePlayer("bob", 1));
    ASSERT_TRUE(GameController::Instance()->StartGame(
        rules.get(), Ref<TurnState>(new TurnState()).get(), players.get()));
    SceneGame::PresentNextPlayer(game, nullptr);
    Run(600);
    turn = GameController::Instance()->GetTurnState();
    status = ObjectCast<Label>(game->FindComponent("LABEL_STATUS"));
    ASSERT_NE(status, nullptr);
  }

  static WString Prompt(const char* name) {
    return StringToWString(name) + u", " + GlobalVariables::Text("TEXT_STATUS_ROLL_PLAYER");
  }

  SceneGame* game = nullptr;
  const TurnState* turn = nullptr;
  Label* status = nullptr;
};

TEST_F(TwoPlayerTurnsTest, TheTurnPassesAfterTheChangeIsShownAndWrapsToANewRound) {
  EXPECT_EQ(status->GetText(), Prompt("ann"));
  game->OnTurnEnd(nullptr);
  Run(300);
  EXPECT_EQ(turn->currentPlayer, 0);
  EXPECT_EQ(status->GetText(), GlobalVariables::Text("TEXT_STATUS_NEXT") + u" bob");
  Run(400);
  EXPECT_EQ(turn->currentPlayer, 1);
  EXPECT_EQ(turn->round, 0);
  EXPECT_EQ(status->GetText(), Prompt("bob"));

  game->OnTurnEnd(nullptr);
  Run(700);
  EXPECT_EQ(turn->currentPlayer, 0);
  EXPECT_EQ(turn->round, 1);
  EXPECT_EQ(status->GetText(), Prompt("ann"));
}

TEST_F(TwoPlayerTurnsTest, APauseHoldsTheTurnChange) {
  game->OnTurnEnd(nullptr);
  GameController::Instance()->PauseGame();
  Run(2000);
  EXPECT_EQ(turn->currentPlayer, 0);
  GameController::Instance()->ResumeGame();
  Run(700);
  EXPECT_EQ(turn->currentPlayer, 1);
}

}  // namespace
