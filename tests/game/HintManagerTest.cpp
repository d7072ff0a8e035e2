#include "game/dialogs/HintManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/profiles/PlayerStore.h"
#include "core/properties/PropertyNode.h"
#include "game/dialogs/DialogGameSetupTimeAttack.h"
#include "game/dialogs/DialogHint.h"
#include "game/dialogs/DialogMenu.h"
#include "game/dialogs/GameDialogSupport.h"
#include "game/scenes/SceneGame.h"
#include "rules/GameController.h"
#include "rules/GameEvent.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/PlayerEvent.h"
#include "rules/PlayerList.h"
#include "rules/TurnState.h"
#include "tests/game/HelperDialogFixtures.h"
#include "ui/Button.h"
#include "ui/Scene.h"

namespace {

using Queue = std::deque<int32_t>;

class HintManagerTest : public HelperDialogTest {
 protected:
  // The box shown in the current scene, or null.
  DialogHint* ShownBox(Scene* scene) {
    if (!Scene::IsDialogVisible(scene, HintManager::kHintDialog)) return nullptr;
    return ObjectCast<DialogHint>(Scene::FindDialog(scene, HintManager::kHintDialog));
  }
  // OK on the shown box, then frames until it has closed.
  void CloseBox(Scene* scene) {
    DialogHint* box = ShownBox(scene);
    ASSERT_NE(box, nullptr);
    DialogHint::OnOk(box, nullptr);
    Run(kTestFadeMs * 2);
    EXPECT_EQ(ShownBox(scene), nullptr);
  }
};

TEST_F(HintManagerTest, ACountedHintFiresOnItsCountAndAgainAfterItsReset) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="38" eventcount="3" eventresetid="213"/>)");
  for (int n = 0; n < 2; ++n) hints->CountEvent(38);
  EXPECT_TRUE(hints->GetQueue().empty());
  hints->CountEvent(38);
  EXPECT_EQ(hints->GetQueue(), Queue({0}));
  // Past the count nothing more, however often.
  for (int n = 0; n < 5; ++n) hints->CountEvent(38);
  EXPECT_EQ(hints->GetQueue(), Queue({0}));
  hints->CountEvent(213);
  EXPECT_EQ(hints->GetEventCount(0), 0);
  for (int n = 0; n < 3; ++n) hints->CountEvent(38);
  EXPECT_EQ(hints->GetQueue(), Queue({0, 0}));
}

TEST_F(HintManagerTest, ACountOfOneFiresAtTheFirstOccurrenceAndAfterEachReset) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="31" eventcount="1" eventresetid="32"/>)");
  hints->CountEvent(31);
  EXPECT_EQ(hints->GetQueue(), Queue({0}));
  hints->CountEvent(31);
  EXPECT_EQ(hints->GetQueue(), Queue({0}));
  hints->CountEvent(32);
  hints->CountEvent(31);
  EXPECT_EQ(hints->GetQueue(), Queue({0, 0}));
}

TEST_F(HintManagerTest, AHintWithoutACountFiresEveryTimeAndOneIdMayCountAndReset) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="12"/>
      <Hint eventshowid="12" eventcount="2" eventresetid="12"/>
      <Hint eventresetid="12"/>)");
  hints->CountEvent(12);
  hints->CountEvent(12);
  hints->CountEvent(13);
  EXPECT_EQ(hints->GetQueue(), Queue({0, 0}));
  // Counted, then set back by the same id: it never reaches 2.
  EXPECT_EQ(hints->GetEventCount(1), 0);
  // A reset without a trigger is never looked at.
  EXPECT_EQ(hints->GetEventCount(2), -1);
}

TEST_F(HintManagerTest, SwitchingAHintOnCountsItFromTheStart) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="34" eventcount="2"/>
      <Hint eventshowid="35" eventcount="2"/>)");
  hints->CountEvent(34);
  EXPECT_EQ(hints->GetEventCount(0), 1);
  // Through the profile, as the menu does it.
  player->SetAllHints(false);
  EXPECT_EQ(hints->GetEventCount(0), 1);
  player->SetAllHints(true);
  EXPECT_EQ(hints->GetEventCount(0), 0);
  EXPECT_EQ(hints->GetEventCount(1), 0);
  // A hint switched on before it was ever seen still takes its whole count.
  hints->CountEvent(35);
  EXPECT_TRUE(hints->GetQueue().empty());
  hints->CountEvent(35);
  EXPECT_EQ(hints->GetQueue(), Queue({1}));
}

TEST_F(HintManagerTest, SceneHintsAreThoseBeforeTheFirstTrigger) {
  HintManager* hints = MakeHints(R"(<Hint scene="SCENE_GAME"/><Hint/>
      <Hint scene="SCENE_GAME"/><Hint eventshowid="10"/><Hint scene="SCENE_GAME"/>)");
  SceneGame* game = MakeGameScreen();
  // Entering queued 0 and 2; the same frame showed the first.
  DialogHint* box = ShownBox(game);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetHintIndex(), 0);
  EXPECT_EQ(hints->GetQueue(), Queue({2}));
  HintManager::ReleaseInstance();
  HintManager* late = MakeHints(R"(<Hint eventshowid="10"/><Hint scene="SCENE_GAME"/>)");
  late->OnSceneEntered(game);
  EXPECT_TRUE(late->GetQueue().empty());
}

TEST_F(HintManagerTest, ADialogsHintsAreQueuedOnceWhenItHasOpenedButNotForTheHintBox) {
  HintManager* hints = MakeHints(R"(<Hint dialog="DIALOG_HELP"/><Hint dialog="DIALOG_MENU"/>
      <Hint dialog="DIALOG_HELP"/><Hint dialog="DIALOG_HINT"/>)");
  Ref<Dialog> help(new Dialog(nullptr));
  help->SetName("DIALOG_HELP");
  hints->OnDialogShown(help.get());
  // The help reports its opening twice.
  hints->OnDialogShown(help.get());
  EXPECT_EQ(hints->GetQueue(), Queue({0, 2}));
  Ref<Dialog> box(new Dialog(nullptr));
  box->SetName("DIALOG_HINT");
  hints->OnDialogShown(box.get());
  EXPECT_EQ(hints->GetQueue(), Queue({0, 2}));
}

TEST_F(HintManagerTest, WithoutAHintFileThereAreNoHints) {
  if (GameEventBus::Instance() == nullptr) GameEventBus::Create();
  HintManager* hints = HintManager::Create();
  EXPECT_EQ(hints->GetHintCount(), 0);
  hints->CountEvent(10);
  hints->ResetEventCount(-5);
  EXPECT_TRUE(hints->GetQueue().empty());
  EXPECT_FALSE(player->AnyHintOn());
}

TEST_F(HintManagerTest, BusEventsAreCountedUnderTheirNumbers) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="10"/><Hint eventshowid="14"/>
      <Hint eventshowid="16"/><Hint eventshowid="36"/><Hint eventshowid="210"/>)");
  GameEventBus* bus = GameEventBus::Instance();
  bus->PostGameEvent(std::make_unique<GameEvent>(10));
  bus->PostGameEvent(std::make_unique<GameEvent>(14));
  // The bonus round is not counted.
  bus->PostGameEvent(std::make_unique<GameEvent>(16));
  bus->PostPlayerEvent(PlayerEventData::Arrival(nullptr, nullptr));
  EXPECT_EQ(hints->GetQueue(), Queue({0, 1, 3}));
  HintManager::ReleaseInstance();
  EXPECT_EQ(bus->GameListenerCount(), 0);
  EXPECT_EQ(bus->PlayerListenerCount(), 0);
}

TEST_F(HintManagerTest, TheCountedMomentsOfATimeAttackGame) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="210"/><Hint eventshowid="211"/>
      <Hint eventshowid="213"/><Hint eventshowid="200"/><Hint eventshowid="201"/>)");
  MakeScreen();
  GameController* controller = GameController::Instance();
  Ref<GameRules> rules(new GameRules());
  rules->mode = GameModeTimeAttack;
  rules->wedgesNeeded = 0;
  Ref<PlayerList> players(new PlayerList());
  Ref<GamePlayer> player(new GamePlayer("Ada", GamePlayer::kNoColor));
  players->Add(player.get());
  ASSERT_TRUE(controller->StartGame(rules.get(), new TurnState(), players.get()));
  hints->OnGameBegins(nullptr);
  auto right = PlayerEventData::AnswerResult(nullptr, 0, 10, 0, false);
  hints->OnAnswerResult(right.get());
  auto late = PlayerEventData::AnswerResult(nullptr, 0, 0, 2, false);
  hints->OnAnswerResult(late.get());
  // Only the time-attack ones, each once.
  EXPECT_EQ(hints->GetQueue(), Queue({0, 1, 2}));
}

TEST_F(HintManagerTest, AHintShowsInTheBoxPausesTheGameAndIsSwitchedOffByOk) {
  MakeHints(R"(<Hint scene="SCENE_GAME" textid="TEXT_X" helpid="3"/>)");
  SceneGame* game = MakeScreen();
  ASSERT_NE(game, nullptr);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  // Shown at the screen's first frame, which entered it.
  DialogHint* box = ShownBox(game);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetHintIndex(), 0);
  EXPECT_EQ(box->GetTextId(), "TEXT_X");
  EXPECT_EQ(box->GetHelpId(), 3);
  EXPECT_TRUE(box->GetHelpButton()->IsVisible());
  EXPECT_TRUE(box->GetSwitch()->IsVisible());
  const int32_t depth = controller->GetPauseDepth();
  EXPECT_GE(depth, 1);
  // Centred on the middle of the game area.
  EXPECT_EQ(box->GetX() + box->GetWidth() / 2, HintManager::kDefaultX);
  EXPECT_EQ(box->GetY() + box->GetHeight() / 2, HintManager::kDefaultY);

  Run(kTestFadeMs * 2);
  CloseBox(game);
  EXPECT_FALSE(player->IsHintOn(0));
  EXPECT_EQ(controller->GetPauseDepth(), depth - 1);

  // Switched off, it stays off in the stored profile.
  Ref<PropertyNode> stored(new PropertyNode("", "OrbquizVintarPlayer"));
  player->Write(stored.get());
  Ref<OrbquizVintarPlayer> loaded(new OrbquizVintarPlayer(stored.get()));
  EXPECT_FALSE(loaded->IsHintOn(0));
  EXPECT_TRUE(loaded->IsHintOn(1));
}

TEST_F(HintManagerTest, ASecondCopyIsDroppedOnceTheFirstSwitchedTheHintOff) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="31"/>)");
  SceneGame* game = MakeScreen();
  hints->CountEvent(31);
  hints->CountEvent(31);
  Frame();
  ASSERT_NE(ShownBox(game), nullptr);
  EXPECT_EQ(hints->GetQueue(), Queue({0}));
  Run(kTestFadeMs * 2);
  CloseBox(game);
  Frame();
  EXPECT_EQ(ShownBox(game), nullptr);
  EXPECT_TRUE(hints->GetQueue().empty());
}

TEST_F(HintManagerTest, AHintWaitsForItsDialogUntilItIsOpen) {
  HintManager* hints = MakeHints(R"(<Hint dialog="DIALOG_MENU"/>)");
  SceneGame* game = MakeScreen();
  Ref<Dialog> menu(new Dialog(nullptr));
  menu->SetName("DIALOG_MENU");
  hints->OnDialogShown(menu.get());
  Frame();
  // The menu is not open: back to the end of the queue, again and again.
  EXPECT_EQ(ShownBox(game), nullptr);
  EXPECT_EQ(hints->GetQueue(), Queue({0}));
  Frame();
  EXPECT_EQ(hints->GetQueue(), Queue({0}));
  // Once the menu is open, the hint shows on the next frame.
  Scene::ShowDialog(game, Scene::GetDialog(game, "DIALOG_MENU", true));
  Frame();
  DialogHint* box = ShownBox(game);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetHintIndex(), 0);
}

TEST_F(HintManagerTest, AHintForAComponentWithoutASceneOrDialogToLookInIsDropped) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="5" sprite="BUTTON_MENU"/>)");
  SceneGame* game = MakeScreen();
  hints->CountEvent(5);
  Frame();
  EXPECT_EQ(ShownBox(game), nullptr);
  EXPECT_TRUE(hints->GetQueue().empty());
}

struct PlaceCase {
  const char* name;
  const char* keys;
  // The box's corner (or centre) that lands on the point, and the point.
  int32_t corner;
  int32_t x, y;
};

class HintPlacement : public HintManagerTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(HintPlacement, TheBoxLandsOnItsPoint) {
  const PlaceCase& c = GetParam();
  MakeHints(std::string("<Hint scene=\"SCENE_GAME\" ") + c.keys + "/>");
  SceneGame* game = MakeScreen();
  Frame();
  DialogHint* box = ShownBox(game);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetCorner(), c.corner);
  int32_t x = box->GetX(), y = box->GetY();
  const int32_t w = box->GetWidth(), h = box->GetHeight();
  if (c.corner == DialogHint::kCornerNone) {
    x += w / 2;
    y += h / 2;
  }
  if (c.corner == DialogHint::kCornerTopRight || c.corner == DialogHint::kCornerBottomRight) x += w;
  if (c.corner == DialogHint::kCornerBottomLeft || c.corner == DialogHint::kCornerBottomRight)
    y += h;
  EXPECT_EQ(x, c.x);
  EXPECT_EQ(y, c.y);
}

// BUTTON_PAUSE and BUTTON_MENU are 40 x 40 at (400, 420) and (450, 420), anchored at
// their top left.
INSTANTIATE_TEST_SUITE_P(
    Rules, HintPlacement,
    ::testing::Values(
        PlaceCase{"ByItsPosition", R"(x="120" y="90" arrow="topleft")", 0, 120, 90},
        PlaceCase{"AtTheComponentsFarCorner", R"(sprite="BUTTON_MENU" arrow="bottomright")", 8, 450,
                  420},
        PlaceCase{"AboveTheComponentsRight", R"(sprite="BUTTON_PAUSE" arrow="bottomleft")", 6, 440,
                  420},
        PlaceCase{"ComponentWithoutArrowGoesToTheMiddle", R"(sprite="BUTTON_MENU")", 4, 250, 200},
        PlaceCase{"AnXWithoutAY", R"(x="30")", 4, 250, 200},
        PlaceCase{"AnUnknownArrowIsNoCorner", R"(x="40" y="50" arrow="middle")", 4, 40, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HintManagerTest, TheTimedQuestionStaysHiddenUnderTheBoxAndComesBackAfterIt) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="37"/>)");
  SceneGame* game = MakeScreen();
  Dialog* question = Scene::GetDialog(game, HintManager::kTimeAttackDialog, true);
  ASSERT_NE(question, nullptr);
  Scene::ShowDialog(game, question);
  hints->CountEvent(37);
  Frame();
  ASSERT_NE(ShownBox(game), nullptr);
  EXPECT_FALSE(question->IsVisible());
  EXPECT_TRUE(question->IsSuspended());
  // The screen's resume handler may clear the flag first; the question still comes back.
  question->SetSuspended(false);
  Run(kTestFadeMs * 2);
  CloseBox(game);
  Frame();
  EXPECT_TRUE(question->IsVisible());
  EXPECT_FALSE(question->IsSuspended());
}

TEST_F(HintManagerTest, UnderAnotherPauseTheQuestionWaitsForItsEnd) {
  HintManager* hints = MakeHints(R"(<Hint eventshowid="37"/>)");
  SceneGame* game = MakeScreen();
  GameController* controller = GameController::Instance();
  Dialog* question = Scene::GetDialog(game, HintManager::kBonusDialog, true);
  Scene::ShowDialog(game, question);
  hints->CountEvent(37);
  Frame();
  ASSERT_NE(ShownBox(game), nullptr);
  ASSERT_FALSE(question->IsVisible());
  // The menu, say, holds the game too.
  controller->PauseGame();
  Run(kTestFadeMs * 2);
  CloseBox(game);
  Frame();
  EXPECT_EQ(controller->GetStateMachine()->GetState(), GameStatePaused);
  EXPECT_FALSE(question->IsVisible());
  controller->ResumeGame();
  Frame();
  EXPECT_TRUE(question->IsVisible());
  EXPECT_FALSE(question->IsSuspended());
}

// Hints queued before the menu switches them off, while the menu holds the game, never
// open afterwards: neither a counted one, nor that of a question already open, nor the
// menu's own.
TEST_F(HintManagerTest, HintsTheMenuSwitchesOffStayClosedThoughQueuedBefore) {
  HintManager* hints = MakeHints(R"(<Hint dialog="DIALOG_QUESTION_TIMEATTACK"/>
      <Hint eventshowid="34"/><Hint dialog="DIALOG_MENU"/>)");
  SceneGame* game = MakeScreen();
  PlayerStore::Get()->SetCurrentPlayer(player);
  ASSERT_TRUE(DialogGameSetupTimeAttack::BuildTimeAttackGame(0));
  SceneGame::PresentNextPlayer(game, nullptr);
  Run(600);
  GameController* controller = GameController::Instance();
  ASSERT_EQ(controller->GetStateMachine()->GetState(), GameStatePlaying);

  auto* menu = ObjectCast<DialogMenu>(Scene::GetDialog(game, "DIALOG_MENU", true));
  ASSERT_NE(menu, nullptr);
  Scene::ShowDialog(game, menu);
  Dialog* question = Scene::GetDialog(game, HintManager::kTimeAttackDialog, true);
  Scene::ShowDialog(game, question);
  hints->OnDialogShown(question);
  hints->CountEvent(34);
  Run(kTestFadeMs * 2);
  // The paused game holds them back.
  EXPECT_EQ(ShownBox(game), nullptr);
  EXPECT_EQ(hints->GetQueue().size(), 3u);

  DialogMenu::OnHints(menu, menu->GetHintsOffButton());
  HideDialogHandler(menu, nullptr);
  Run(kTestFadeMs * 2);
  ASSERT_FALSE(Scene::IsDialogVisible(game, "DIALOG_MENU"));
  ASSERT_EQ(controller->GetPauseDepth(), 0);
  EXPECT_EQ(ShownBox(game), nullptr);
  EXPECT_TRUE(hints->GetQueue().empty());
  // The question opening again asks for its hint, which is off.
  hints->OnDialogShown(question);
  Run(100);
  EXPECT_EQ(ShownBox(game), nullptr);
}

}  // namespace
