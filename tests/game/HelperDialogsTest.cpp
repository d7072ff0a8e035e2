#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/dialogs/DialogAdvertisement.h"
#include "game/dialogs/DialogHelp.h"
#include "game/dialogs/DialogHint.h"
#include "game/dialogs/DialogMenu.h"
#include "game/dialogs/DialogPause.h"
#include "game/dialogs/DialogYesNo.h"
#include "game/dialogs/GameDialogSupport.h"
#include "game/scenes/SceneGame.h"
#include "platform/sound/SoundDevice.h"
#include "portal/PortalServices.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "rules/TurnState.h"
#include "tests/game/HelperDialogFixtures.h"
#include "ui/Button.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

// The call-backs' record: which one ran, with which context.
std::vector<std::pair<std::string, void*>> g_calls;
void Yes(void* context, Object*) { g_calls.emplace_back("yes", context); }
void No(void* context, Object*) { g_calls.emplace_back("no", context); }

class HelperDialogsTest : public HelperDialogTest {
 protected:
  void SetUp() override {
    HelperDialogTest::SetUp();
    g_calls.clear();
    MakeHints("<Hint/><Hint/><Hint/>");
    game = MakeScreen();
    ASSERT_NE(game, nullptr);
  }
  // Made from its definition and shown on the game screen.
  template <class T>
  T* Open(const char* name) {
    auto* dialog = ObjectCast<T>(Scene::GetDialog(game, name, true));
    if (dialog != nullptr) Scene::ShowDialog(game, dialog);
    return dialog;
  }
  static void Press(Button* button) {
    ASSERT_NE(button, nullptr);
    button->OnLeftDown(button->GetAbsoluteX() + 2, button->GetAbsoluteY() + 2, 1, false);
    button->OnLeftUp(button->GetAbsoluteX() + 2, button->GetAbsoluteY() + 2, 0);
  }
  void StartRecordingPortal(const std::string& adUrl) {
    PortalParameters parameters;
    parameters.codebaseHost = "";
    parameters.valueText = adUrl;
    PortalServices::Create(parameters, [this](const std::string& name, const std::string& value) {
      notifications.emplace_back(name, value);
    });
  }

  SceneGame* game = nullptr;
  std::vector<std::pair<std::string, std::string>> notifications;
};

// --- The question box -------------------------------------------------------------------

TEST_F(HelperDialogsTest, TheButtonsMoveBelowTheMessageAndTheBoxGrowsByIt) {
  DialogYesNo* box = DialogYesNo::Open("TEXT_A", "TEXT_B", nullptr, &Yes, nullptr, &No, game);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetName(), "TEXT_A");
  // The message is 40 high: 40 + 22 below the defined places; the box 40 taller.
  EXPECT_EQ(box->GetYesButton()->GetY(), 40 + 62);
  EXPECT_EQ(box->GetNoButton()->GetY(), 40 + 62);
  EXPECT_EQ(box->GetHeight(), 120 + 40);
  // Without contexts each call-back gets the box.
  Scene::ShowDialog(game, box);
  Run(kTestFadeMs * 2);
  Press(box->GetYesButton());
  Press(box->GetNoButton());
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0], std::make_pair(std::string("yes"), static_cast<void*>(box)));
  EXPECT_EQ(g_calls[1], std::make_pair(std::string("no"), static_cast<void*>(box)));
}

TEST_F(HelperDialogsTest, OpeningTheSameQuestionAgainDropsTheFirstBox) {
  Ref<DialogYesNo> first(DialogYesNo::Open("TEXT_A", "", nullptr, &Yes, nullptr, &No, game));
  Scene::ShowDialog(game, first.get());
  DialogYesNo* second = DialogYesNo::Open("TEXT_A", "", nullptr, &Yes, nullptr, &No, game);
  EXPECT_NE(second, first.get());
  EXPECT_EQ(Scene::FindDialog(game, "TEXT_A"), second);
  EXPECT_FALSE(Scene::IsDialogVisible(game, "TEXT_A"));
}

TEST_F(HelperDialogsTest, WithoutCallBacksBothButtonsFadeTheBoxOutAndCloseIt) {
  int dummy = 0;
  // A context given with no call-back is not what the shared handler closes.
  DialogYesNo* box = DialogYesNo::Open("TEXT_Q", "", &dummy, nullptr, &dummy, nullptr, game);
  Scene::ShowDialog(game, box);
  Run(kTestFadeMs * 2);
  Press(box->GetNoButton());
  Run(kTestFadeMs * 2);
  EXPECT_EQ(Scene::FindDialog(game, "TEXT_Q"), nullptr);
  EXPECT_TRUE(g_calls.empty());
}

// --- The menu -------------------------------------------------------------------------

TEST_F(HelperDialogsTest, TheMenuPausesAndShowsTheButtonsThatMakeTheChange) {
  SoundDevice::Create(44100, 32);
  GameController* controller = GameController::Instance();
  const int32_t depth = controller->GetPauseDepth();
  player->SetHint(1, false);
  auto* menu = Open<DialogMenu>("DIALOG_MENU");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(controller->GetPauseDepth(), depth + 1);
  EXPECT_TRUE(menu->GetSoundOffButton()->IsVisible());
  EXPECT_FALSE(menu->GetSoundOnButton()->IsVisible());
  // Some hints are still on.
  EXPECT_TRUE(menu->GetHintsOffButton()->IsVisible());
  EXPECT_FALSE(menu->GetHintsOnButton()->IsVisible());
  Run(kTestFadeMs * 2);

  const bool sound = SoundAvailable.load();
  DialogMenu::OnSound(menu, menu->GetSoundOffButton());
  EXPECT_EQ(SoundDevice::Instance()->IsMuted(), sound);
  EXPECT_EQ(menu->GetSoundOnButton()->IsVisible(), sound);
  EXPECT_EQ(menu->GetSoundOffButton()->IsEnabled(), !sound);

  DialogMenu::OnHints(menu, menu->GetHintsOffButton());
  EXPECT_FALSE(player->AnyHintOn());
  EXPECT_TRUE(menu->GetHintsOnButton()->IsVisible());
  EXPECT_FALSE(menu->GetHintsOffButton()->IsVisible());
  HintManager::Instance()->CountEvent(0);
  DialogMenu::OnHints(menu, menu->GetHintsOnButton());
  EXPECT_TRUE(player->IsHintOn(1));
  EXPECT_EQ(HintManager::Instance()->GetEventCount(2), 0);

  HideDialogHandler(menu, nullptr);
  Run(kTestFadeMs * 2);
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_MENU"));
  EXPECT_EQ(controller->GetPauseDepth(), depth);
}

TEST_F(HelperDialogsTest, NoToTheNewGameLeavesTheMenuAndYesGoesToTheTitle) {
  auto* menu = Open<DialogMenu>("DIALOG_MENU");
  Run(kTestFadeMs * 2);
  const int32_t depth = GameController::Instance()->GetPauseDepth();
  DialogMenu::OnNewGame(menu, nullptr);
  auto* box = ObjectCast<DialogYesNo>(Scene::FindDialog(game, "TEXT_DIALOG_WEBRESTART"));
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(Scene::IsDialogVisible(game, "TEXT_DIALOG_WEBRESTART"));
  Run(kTestFadeMs * 2);
  Press(box->GetNoButton());
  // At once, without a fade.
  EXPECT_EQ(Scene::FindDialog(game, "TEXT_DIALOG_WEBRESTART"), nullptr);
  EXPECT_TRUE(Scene::IsDialogVisible(game, "DIALOG_MENU"));
  EXPECT_EQ(GameController::Instance()->GetPauseDepth(), depth);

  SceneGame::showAds = false;
  DialogMenu::OnNewGame(menu, nullptr);
  box = ObjectCast<DialogYesNo>(Scene::FindDialog(game, "TEXT_DIALOG_WEBRESTART"));
  Run(kTestFadeMs * 2);
  Press(box->GetYesButton());
  EXPECT_NE(manager->GetTransition(), nullptr);
  SceneGame::showAds = true;
}

TEST_F(HelperDialogsTest, TheFullEditionIsAskedOfTheHostWithTheLinkItGave) {
  StartRecordingPortal("https://example.org/full");
  auto* menu = Open<DialogMenu>("DIALOG_MENU");
  DialogMenu::OnFullEdition(menu, nullptr);
  ASSERT_EQ(notifications.size(), 1u);
  EXPECT_EQ(notifications[0].first, "goFulmor");
  EXPECT_EQ(notifications[0].second, "https://example.org/full");
  EXPECT_TRUE(Scene::IsDialogVisible(game, "DIALOG_MENU"));
}

// --- The help ---------------------------------------------------------------------------

TEST_F(HelperDialogsTest, TheHelpShowsItsPageAfterTheOpeningAndSteps) {
  auto* help = Open<DialogHelp>("DIALOG_HELP");
  ASSERT_NE(help, nullptr);
  Run(kTestFadeMs * 2 + 50);
  EXPECT_EQ(help->GetPage(), 0);
  EXPECT_TRUE(help->GetNextButton()->IsEnabled());
  EXPECT_FALSE(help->GetPrevButton()->IsEnabled());
  DialogHelp::OnNext(help, nullptr);
  EXPECT_EQ(help->GetPage(), 1);
  EXPECT_FALSE(help->GetNextButton()->IsEnabled());
  Run(kTestFadeMs * 3);
  EXPECT_TRUE(help->GetPrevButton()->IsEnabled());
  EXPECT_EQ(help->GetContent()->GetAlpha(), 255);
}

TEST_F(HelperDialogsTest, FromAHintsPagePreviousWalksDownToTheFirst) {
  auto* help = ObjectCast<DialogHelp>(Scene::GetDialog(game, "DIALOG_HELP", true));
  help->SetPage(3);
  Scene::ShowDialog(game, help);
  Run(kTestFadeMs * 3);
  EXPECT_FALSE(help->GetNextButton()->IsEnabled());
  EXPECT_TRUE(help->GetPrevButton()->IsEnabled());
  // Twice during one change: both fade-outs run, ending two pages down.
  DialogHelp::OnPrev(help, nullptr);
  DialogHelp::OnPrev(help, nullptr);
  Run(kTestFadeMs * 5);
  EXPECT_EQ(help->GetPage(), 1);
  DialogHelp::OnPrev(help, nullptr);
  DialogHelp::OnPrev(help, nullptr);
  EXPECT_EQ(help->GetPage(), 0);
  help->SetPage(-1);
  EXPECT_EQ(help->GetPage(), 0);
}

TEST_F(HelperDialogsTest, OkDuringTheHelpsSecondWaitClosesItForGood) {
  auto* help = Open<DialogHelp>("DIALOG_HELP");
  Run(kTestFadeMs + 20);
  HideDialogHandler(help, nullptr);
  Run(kTestFadeMs * 3);
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_HELP"));
}

// --- The hint box ---------------------------------------------------------------------

TEST_F(HelperDialogsTest, TheHintBoxStacksItsChildrenFromTheTextDown) {
  auto* box = ObjectCast<DialogHint>(Scene::GetDialog(game, "DIALOG_HINT", true));
  ASSERT_NE(box, nullptr);
  box->SetHelpId(2);
  Scene::ShowDialog(game, box);
  const int32_t textY = kTextY + kHeaderHeight;
  EXPECT_EQ(box->GetTextLabel()->GetY(), textY);
  EXPECT_EQ(box->GetSwitch()->GetY(), textY + 40);
  EXPECT_EQ(box->GetHelpButton()->GetY(), textY + 40 + kSwitchHeight + 10);
  const int32_t okY = textY + 40 + kSwitchHeight + 10 + kButtonHeight + 10;
  EXPECT_EQ(box->GetOkButton()->GetY(), okY);
  EXPECT_EQ(box->GetHeight(), okY + kHintBottom + kButtonHeight);
  // Shown again it lays out the same.
  Scene::HideDialog(game, box);
  Scene::ShowDialog(game, box);
  EXPECT_EQ(box->GetOkButton()->GetY(), okY);
}

TEST_F(HelperDialogsTest, ShowOnceWithoutHelpPutsOkRightUnderTheText) {
  auto* box = ObjectCast<DialogHint>(Scene::GetDialog(game, "DIALOG_HINT", true));
  box->SetShowOnce(true);
  box->SetSwitchShown(false);
  box->SetHintIndex(2);
  Scene::ShowDialog(game, box);
  EXPECT_FALSE(box->GetSwitch()->IsVisible());
  EXPECT_FALSE(box->GetSwitch()->IsEnabled());
  EXPECT_EQ(box->GetOkButton()->GetY(), kTextY + kHeaderHeight + 40);
  Run(kTestFadeMs * 2);
  DialogHint::OnOk(box, nullptr);
  EXPECT_FALSE(player->IsHintOn(2));
}

TEST_F(HelperDialogsTest, AWiderTextWidensTheBoxAndKeepsItsComponentsInTheMiddle) {
  auto* box = ObjectCast<DialogHint>(Scene::GetDialog(game, "DIALOG_HINT", true));
  const int32_t okX = box->GetOkButton()->GetX();
  const int32_t textX = box->GetTextLabel()->GetX();
  box->SetTextWidth(180);
  EXPECT_EQ(box->GetWidth(), 200);
  box->SetTextWidth(200);
  EXPECT_EQ(box->GetWidth(), 220);
  EXPECT_EQ(box->GetTextLabel()->GetWidth(), 200);
  EXPECT_EQ(box->GetOkButton()->GetX(), okX + 10);
  box->SetTextWidth(197);
  EXPECT_EQ(box->GetOkButton()->GetX(), okX + 9);
  // The labels widen where they stand, keeping their margins.
  EXPECT_EQ(box->GetTextLabel()->GetX(), textX);
  EXPECT_EQ(box->GetHeaderLabel()->GetWidth(), 197);
}

TEST_F(HelperDialogsTest, HelpFromTheHintOpensItsPageAboveTheBox) {
  auto* box = ObjectCast<DialogHint>(Scene::GetDialog(game, "DIALOG_HINT", true));
  box->SetHelpId(4);
  Scene::ShowDialog(game, box);
  const int32_t depth = GameController::Instance()->GetPauseDepth();
  Run(kTestFadeMs * 2);
  DialogHint::OnHelp(box, nullptr);
  auto* help = ObjectCast<DialogHelp>(Scene::FindDialog(game, "DIALOG_HELP"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetPage(), 4);
  EXPECT_TRUE(Scene::IsDialogVisible(game, "DIALOG_HINT"));
  EXPECT_EQ(GameController::Instance()->GetPauseDepth(), depth);
}

// --- The pause screen -------------------------------------------------------------------

TEST_F(HelperDialogsTest, ThePauseScreenWorksBeforeAGameIsSetUp) {
  GameController::ReleaseInstance();
  auto* pause = Open<DialogPause>("DIALOG_PAUSE");
  ASSERT_NE(pause, nullptr);
  Run(kTestFadeMs + 150);
  EXPECT_TRUE(pause->IsInputEnabled());
  pause->OnLeftUp(5, 5, 0);
  Run(kTestFadeMs * 2);
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_PAUSE"));
}

TEST_F(HelperDialogsTest, ClicksCountOnlyOnceTheSoundIsOffAndTheSoundComesBackAsItWas) {
  SoundDevice::Create(44100, 32);
  SoundDevice::Instance()->SetMuted(true);
  auto* pause = Open<DialogPause>("DIALOG_PAUSE");
  // During the fade-in and the 100 ms after it nothing reaches the screen.
  Run(kTestFadeMs + 50);
  EXPECT_FALSE(pause->IsInputEnabled());
  Run(100);
  ASSERT_TRUE(pause->IsInputEnabled());
  EXPECT_TRUE(pause->GetSavedMute());
  pause->OnLeftUp(5, 5, 0);
  pause->OnLeftUp(5, 5, 0);
  EXPECT_TRUE(SoundDevice::Instance()->IsMuted());
  Run(kTestFadeMs * 2);
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_PAUSE"));
}

TEST_F(HelperDialogsTest, TheViewsAreFrozenAndGetTheirOwnFlagsBackBeforeTheGameResumes) {
  GameController* controller = GameController::Instance();
  Ref<PlayerList> players(new PlayerList());
  for (const char* name : {"Ada", "Bo", "Cy", "Di", "Ed"}) {
    Ref<GamePlayer> one(new GamePlayer(name, GamePlayer::kNoColor));
    players->Add(one.get());
  }
  ASSERT_TRUE(controller->StartGame(new GameRules(), new TurnState(), players.get()));
  GameNode* wedge = game->FindComponent("UIWEDGE");
  GameNode* board = game->FindComponent("GAMENODE_BOARD");
  GameNode* tokens = game->FindComponent("GAMENODE_TOKEN");
  ASSERT_NE(wedge, nullptr);
  // Five tokens, one of them stopped already.
  std::vector<Ref<GameNode>> held;
  for (int n = 0; n < 5; ++n) {
    held.emplace_back(new GameNode());
    tokens->AddChild(held.back().get());
  }
  held[4]->SetSuspended(true);
  board->SetSuspended(true);
  controller->PauseGame();  // another dialog holds the game too
  const int32_t depth = controller->GetPauseDepth();
  auto* pause = Open<DialogPause>("DIALOG_PAUSE");
  EXPECT_EQ(controller->GetPauseDepth(), depth + 1);
  EXPECT_TRUE(wedge->IsSuspended());
  for (const Ref<GameNode>& token : held) EXPECT_TRUE(token->IsSuspended());
  Run(kTestFadeMs + 150);
  pause->OnLeftUp(5, 5, 0);
  Run(kTestFadeMs * 2);
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_PAUSE"));
  EXPECT_TRUE(board->IsSuspended());
  for (int n = 0; n < 4; ++n) EXPECT_FALSE(held[n]->IsSuspended()) << n;
  EXPECT_TRUE(held[4]->IsSuspended());
  // Only one level comes off: the other holder still pauses the game.
  EXPECT_EQ(controller->GetPauseDepth(), depth);
  EXPECT_EQ(controller->GetStateMachine()->GetState(), GameStatePaused);
  // The game screen keeps its own views still while the game stays paused.
  EXPECT_TRUE(wedge->IsSuspended());
  controller->ResumeGame();
  EXPECT_FALSE(wedge->IsSuspended());
}

// --- The advertisement ------------------------------------------------------------------

TEST_F(HelperDialogsTest, TheAdvertisementOpensThroughBlackAndGoesBackToTheTitle) {
  StartRecordingPortal("u");
  auto* advert = Open<DialogAdvertisement>("DIALOG_ADVERT");
  ASSERT_NE(advert, nullptr);
  EXPECT_EQ(advert->GetAlpha(), 0);
  EXPECT_EQ(advert->GetFlipImages()->GetFrameCount(), 5);
  // Still hidden while the cover darkens, shown once it is black.
  Run(500);
  EXPECT_EQ(advert->GetAlpha(), 0);
  EXPECT_GT(advert->GetCover()->GetAlpha(), 160);
  Run(160);
  EXPECT_EQ(advert->GetAlpha(), 255);
  EXPECT_FALSE(advert->UsesBuffer());
  Run(660);
  EXPECT_EQ(advert->GetCover()->GetAlpha(), 0);

  DialogAdvertisement::OnGo(advert, nullptr);
  DialogAdvertisement::OnGo(advert, nullptr);
  ASSERT_EQ(notifications.size(), 2u);
  EXPECT_EQ(notifications[1].first, "goFulmor");
  DialogAdvertisement::OnOk(advert, nullptr);
  ASSERT_NE(manager->GetTransition(), nullptr);
  EXPECT_EQ(manager->GetNextScene(), manager->GetScene("SCENE_TITLE"));
}

TEST_F(HelperDialogsTest, OnceTheIntervalHasPassedOkRestartsTheWebGame) {
  StartRecordingPortal("link");
  PortalServices* portal = PortalServices::Instance();
  PortalServices::ResetIntervalReferenceForTesting();
  portal->SetInterval(1);
  portal->SetIntervalEnabled(true);
  EXPECT_FALSE(portal->IntervalElapsed());
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  auto* advert = Open<DialogAdvertisement>("DIALOG_ADVERT");
  ASSERT_NE(advert, nullptr);
  Run(1300);
  auto* ok = ObjectCast<Button>(advert->FindComponent("BUTTON_OK"));
  Press(ok);
  ASSERT_EQ(notifications.size(), 1u);
  EXPECT_EQ(notifications[0], std::make_pair(std::string("restartGame"), std::string("link")));
  EXPECT_NE(manager->GetTransition(), nullptr);
  PortalServices::ResetIntervalReferenceForTesting();
}

}  // namespace
