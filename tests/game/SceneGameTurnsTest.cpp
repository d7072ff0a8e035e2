// The game screen's turn flow on a one-player time-attack game: the start of play after
// the players appear, also when a pause falls into its last wait.

#include <gtest/gtest.h>

#include "core/profiles/PlayerStore.h"
#include "game/dialogs/DialogGameSetupTimeAttack.h"
#include "game/scenes/SceneGame.h"
#include "rules/GameController.h"
#include "rules/GameStateMachine.h"
#include "rules/OrbquizVintarPlayer.h"
#include "tests/game/GameScreenFixtures.h"

namespace {

class SceneGameTurnsTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    PlayerStore* store = PlayerStore::Create("1", false);
    auto* profile = new OrbquizVintarPlayer("ann");
    store->AddPlayer(profile);
    store->SetCurrentPlayer(profile);
    game = MakeGameScreen();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(DialogGameSetupTimeAttack::BuildTimeAttackGame(0));
  }
  void TearDown() override {
    PlayerStore::ReleaseInstance();
    GameScreenTest::TearDown();
  }
  static int32_t GameState() { return GameController::Instance()->GetStateMachine()->GetState(); }

  SceneGame* game = nullptr;
};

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
