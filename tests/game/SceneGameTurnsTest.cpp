// The game screen's turn flow on a one-player time-attack game: the start of play after
// the players appear, also when a pause falls into its last wait.

#include <gtest/gtest.h>

#include "game/scenes/SceneGame.h"
#include "rules/GameController.h"
#include "rules/GameStateMachine.h"
#include "tests/game/GameScreenFixtures.h"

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

}  // namespace
