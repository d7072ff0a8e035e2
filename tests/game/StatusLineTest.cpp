// The game screen's status line at the stages where the game goes on underneath it: a
// right answer that wins a wedge lets the player roll again at once while the wedge
// still flies home, and the hub's wheel turns before the winning question. The line
// says what is on the screen; the rules' flow stays as it is.

#include <gtest/gtest.h>

#include <string>

#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyNode.h"
#include "core/properties/PropertyValue.h"
#include "core/text/Text.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerEvent.h"
#include "rules/PlayerList.h"
#include "rules/PlayerStateMachine.h"
#include "rules/PositionData.h"
#include "rules/Question.h"
#include "rules/QuestionState.h"
#include "rules/TurnState.h"
#include "tests/game/GameScreenFixtures.h"
#include "ui/Label.h"
#include "ui/Scene.h"

namespace {

constexpr int32_t kPlayerRoll = 0;
constexpr int32_t kPlayerAnswering = 4;

// Each status text its own key, so that the line tells which stage it shows.
const char* const kStatusKeys[] = {
    "TEXT_STATUS_ROLL",  "TEXT_STATUS_ROLL_PLAYER", "TEXT_STATUS_NEXT",
    "TEXT_STATUS_MOVE",  "TEXT_STATUS_CATEGORY",    "TEXT_STATUS_QUESTION",
    "TEXT_STATUS_WEDGE", "TEXT_STATUS_READY",       "TEXT_STATUS_WHEEL"};

WString Text(const char* key) { return GlobalVariables::Text(key); }

class StatusLineTest : public GameScreenTest {
 protected:
  std::string MoreDefinitions() const override {
    return R"(<DialogOrbquiz id="DIALOG_QUESTION_CUSTOM"/>
              <DialogOrbquiz id="DIALOG_CATEGORY"/>
              <DialogOrbquiz id="DIALOG_GAMESETUPTIMEATTACK"/>)";
  }
  void SetUp() override {
    GameScreenTest::SetUp();
    for (const char* key : kStatusKeys) {
      Ref<PropertyValue> text(new PropertyValue(key, key, Typing::Untyped));
      GlobalVariables::StoreText(text.get());
    }
    game = MakeGameScreen();
    ASSERT_NE(game, nullptr);
    status = ObjectCast<Label>(game->GetStatusLabel());
    ASSERT_NE(status, nullptr);
  }
  void TearDown() override {
    CurrentQuestion = nullptr;
    GameScreenTest::TearDown();
  }

  // A solitaire game of the named players that awards a wedge for any right answer,
  // play begun.
  void StartGame(std::initializer_list<const char*> names) {
    Ref<GameRules> rules(new GameRules());
    rules->mode = GameModeSolitaire;
    rules->wedgesNeeded = 6;
    rules->wedgeOnAnyQuestion = true;
    Ref<PlayerList> players(new PlayerList());
    int32_t colour = 0;
    for (const char* name : names) players->Add(new GamePlayer(name, colour++));
    ASSERT_TRUE(GameController::Instance()->StartGame(
        rules.get(), Ref<TurnState>(new TurnState()).get(), players.get()));
    SceneGame::PresentNextPlayer(game, nullptr);
    Run(600);
  }
  static GamePlayer* Player() { return GameController::Instance()->GetCurrentPlayer(); }

  // The current player answers a question of category 2 right.
  void WinAWedge() {
    CurrentQuestion = new Question(1, u"?", 2);
    Player()->GetStateMachine()->SetState(kPlayerAnswering);
    Player()->OnAnswer(AnswerRight, 10);
  }

  SceneGame* game = nullptr;
  Label* status = nullptr;
};

TEST_F(StatusLineTest, AWonWedgeKeepsTheLineUntilItHasLandedThenTheRollAgainShows) {
  StartGame({"ann"});
  WinAWedge();
  ASSERT_TRUE(Player()->HasWedge(2));
  // The rules have gone on: the player may roll again while the wedge flies.
  EXPECT_EQ(Player()->GetStateMachine()->GetState(), kPlayerRoll);
  EXPECT_TRUE(game->IsStatusHeld());
  EXPECT_EQ(status->GetText(), Text("TEXT_STATUS_WEDGE"));
  Frame();
  EXPECT_EQ(status->GetText(), Text("TEXT_STATUS_WEDGE"));
  Run(200);
  EXPECT_EQ(GameController::Instance()->GetPauseDepth(), 0);
  EXPECT_FALSE(game->IsStatusHeld());
  EXPECT_EQ(status->GetText(), Text("TEXT_STATUS_ROLL"));
}

TEST_F(StatusLineTest, WithTwoPlayersTheLandingNamesWhoRollsAgain) {
  StartGame({"ann", "bob"});
  WinAWedge();
  EXPECT_EQ(status->GetText(), Text("TEXT_STATUS_WEDGE"));
  Run(200);
  EXPECT_EQ(status->GetText(), u"ann, " + Text("TEXT_STATUS_ROLL_PLAYER"));
}

TEST_F(StatusLineTest, AWedgeWonWithoutAnythingAfterItLeavesItsOwnText) {
  StartGame({"ann"});
  game->WedgeWon();
  Run(200);
  EXPECT_EQ(status->GetText(), Text("TEXT_STATUS_WEDGE"));
  // Later stages show at once again.
  Player()->GetStateMachine()->SetState(kPlayerRoll);
  game->OnRollAgain(nullptr);
  EXPECT_EQ(status->GetText(), Text("TEXT_STATUS_ROLL"));
}

TEST_F(StatusLineTest, AGameLeftDuringTheFlightDoesNotHoldTheNextOne) {
  StartGame({"ann"});
  WinAWedge();
  ASSERT_TRUE(game->IsStatusHeld());
  MakeCurrent("SCENE_OTHER");
  manager->SetNextScene(game);
  Frame();
  ASSERT_EQ(manager->GetCurrentScene(), game);
  EXPECT_FALSE(game->IsStatusHeld());
  EXPECT_EQ(status->GetText(), Text("TEXT_STATUS_READY"));
  GameController::Instance()->PauseGame();
  EXPECT_FALSE(game->IsStatusHeld());
}

TEST_F(StatusLineTest, TheThrownDieNoLongerAsksForTheThrow) {
  StartGame({"ann"});
  ASSERT_EQ(status->GetText(), Text("TEXT_STATUS_ROLL"));
  Player()->OnDieThrown();
  EXPECT_EQ(status->GetText(), Text("TEXT_STATUS_THROW"));
}

// A board record with the flags the arrival reads.
Ref<PositionData> MakeHub() {
  Ref<PropertyNode> record(new PropertyNode("position", "Space"));
  record->Add(new PropertyValue("category", "-1", Typing::Untyped));
  record->Add(new PropertyValue("isHub", "true", Typing::Untyped));
  return Ref<PositionData>(new PositionData(record.get()));
}

TEST_F(StatusLineTest, TheHubsWheelHasItsOwnText) {
  StartGame({"ann"});
  for (int32_t category = 0; category < 6; ++category) Player()->SetWedge(category, true);
  const Ref<PositionData> hub = MakeHub();
  Player()->GetStateMachine()->SetState(kPlayerAnswering);
  PlayerEventData arrival(36, 0, reinterpret_cast<intptr_t>(hub.get()));
  game->OnArrival(&arrival);
  ASSERT_NE(UIBoard::Instance(), nullptr);
  UIBoard::Instance()->OnArrival(&arrival);
  ASSERT_TRUE(UIBoard::Instance()->IsWheelPending());
  EXPECT_EQ(status->GetText(), Text("TEXT_STATUS_WHEEL"));
}

}  // namespace
