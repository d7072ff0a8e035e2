// The time-attack set-up's game: the rules, the one player made from the current
// profile, and the start that waits while a pause holds the game.

#include <gtest/gtest.h>

#include "core/profiles/PlayerStore.h"
#include "game/dialogs/DialogGameSetupTimeAttack.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIToken.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PlayerList.h"
#include "tests/game/GameScreenFixtures.h"

namespace {

class TimeAttackSetupTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    PlayerStore* store = PlayerStore::Create("1", false);
    auto* profile = new OrbquizVintarPlayer("ann");
    store->AddPlayer(profile);
    store->SetCurrentPlayer(profile);
    profile_ = profile;
  }
  void TearDown() override {
    PlayerStore::ReleaseInstance();
    GameScreenTest::TearDown();
  }
  void Enter(SceneGame* game) {
    manager->SetNextScene(game);
    Frame();
  }
  static int32_t GameState() { return GameController::Instance()->GetStateMachine()->GetState(); }

  OrbquizVintarPlayer* profile_ = nullptr;
};

TEST_F(TimeAttackSetupTest, EachDifficultyBuildsATimeAttackGameOfTheProfile) {
  SceneGame* game = MakeGameScreen();
  ASSERT_NE(game, nullptr);
  for (int32_t difficulty : {0, 1}) {
    Enter(game);
    ASSERT_TRUE(DialogGameSetupTimeAttack::BuildTimeAttackGame(difficulty));
    const GameRules* rules = GameController::Instance()->GetRules();
    EXPECT_EQ(rules->mode, 1);
    EXPECT_EQ(rules->difficulty, difficulty);
    EXPECT_EQ(rules->wedgesNeeded, 6);
    EXPECT_FALSE(rules->wedgeOnAnyQuestion);
    EXPECT_FALSE(rules->exactHubRollRequired);
    ASSERT_EQ(GameController::Instance()->GetPlayerCount(), 1);
    EXPECT_EQ(GameController::Instance()->GetCurrentPlayer()->GetName(), "ann");
    EXPECT_EQ(GameState(), 1);
    // The players' tokens and panels come with the players-ready event.
    EXPECT_EQ(static_cast<GameNode*>(game->FindToken("ann")),
              game->GetTokenLayer()->GetFirstChild());
    EXPECT_NE(game->FindPlayerPanel("ann"), nullptr);
    EXPECT_EQ(game->FindToken("Ann"), nullptr);
    MakeCurrent("SCENE_OTHER");
  }
}

TEST_F(TimeAttackSetupTest, AProfileWithoutAColourPlaysTheFirstAndAColourIsKept) {
  SceneGame* game = MakeGameScreen();
  for (auto [stored, played] : {std::pair{6, 0}, std::pair{3, 3}}) {
    profile_->SetColor(stored);
    Enter(game);
    ASSERT_TRUE(DialogGameSetupTimeAttack::BuildTimeAttackGame(0));
    EXPECT_EQ(GameController::Instance()->GetCurrentPlayer()->GetColor(), played);
    MakeCurrent("SCENE_OTHER");
  }
}

// A pause over the set-up (a focus loss or a hint) must not swallow the start.
TEST_F(TimeAttackSetupTest, AStartDuringAPauseWaitsForTheResume) {
  SceneGame* game = MakeGameScreen();
  GameController* controller = GameController::Instance();
  controller->PauseGame();
  game->StartWhenUnpaused([] { DialogGameSetupTimeAttack::BuildTimeAttackGame(0); });
  Frame();
  EXPECT_TRUE(game->HasPendingStart());
  EXPECT_EQ(controller->GetPlayers(), nullptr);
  controller->ResumeGame();
  Frame();
  EXPECT_FALSE(game->HasPendingStart());
  ASSERT_NE(controller->GetPlayers(), nullptr);
  EXPECT_EQ(GameState(), 1);
}

TEST_F(TimeAttackSetupTest, WithoutAControllerNothingIsBuilt) {
  EXPECT_FALSE(DialogGameSetupTimeAttack::BuildTimeAttackGame(0));
}

}  // namespace
