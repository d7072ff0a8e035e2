#include "game/scenes/SceneGame.h"

#include "core/profiles/PlayerStore.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/LogFile.h"
#include "game/dialogs/DialogQuestion.h"
#include "game/dialogs/HintManager.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIFlags.h"
#include "game/scenes/UIPlayer.h"
#include "game/scenes/UIRoll.h"
#include "game/scenes/UIToken.h"
#include "game/scenes/UITokenLayer.h"
#include "platform/HostGame.h"
#include "platform/HostGameExports.h"
#include "platform/InputSequence.h"
#include "portal/PortalServices.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "ui/Button.h"
#include "ui/ModifierPulse.h"

ORBQUIZ_DEFINE_CLASS_RECORD(SceneGame, SceneOrbquiz)

const char* const SceneGame::kComponentNames[18] = {"GAMENODE_BOARD",
                                                    "GAMENODE_PATH",
                                                    "GAMENODE_TOKEN",
                                                    "GAMENODE_TOKENRENDERER",
                                                    "GAMENODE_FLAGS",
                                                    "GAMENODE_PLAYER",
                                                    "GAMENODE_ANIM",
                                                    "GAMENODE_SOUND",
                                                    "GAMENODE_HIGHLIGHTMOVER",
                                                    "UIROLL",
                                                    "UIWEDGE",
                                                    "LABEL_STATUS",
                                                    "GAMEMODE",
                                                    "BACKGROUND_FADE_0",
                                                    "BACKGROUND_FADE_1",
                                                    "BACKGROUND_FADE_2",
                                                    "BUTTON_PAUSE",
                                                    "BUTTON_MENU"};

bool SceneGame::hasDownloadable = true;
bool SceneGame::showAds = true;

namespace {

constexpr int32_t kStatusLow = 128;
constexpr int32_t kStatusHigh = 255;
constexpr int32_t kStatusFadeMs = 250;

// Takes a view out of the tree now and drops the tree's reference; the view's own
// global keeps it until it is released.
void TakeDown(GameNode* view) {
  if (view == nullptr) return;
  view->SetFinished(true);
  if (view->GetParent() == nullptr) return;
  view->Detach();
  view->Release();
}

template <typename View>
View* FindPlayersView(GameNode* layer, const std::string& playerName) {
  for (GameNode* child = layer != nullptr ? layer->GetFirstChild() : nullptr; child != nullptr;
       child = child->GetNextSibling()) {
    auto* view = ObjectCast<View>(child);
    if (view != nullptr && view->GetPlayer() != nullptr &&
        view->GetPlayer()->GetName() == playerName)
      return view;
  }
  return nullptr;
}

}  // namespace

SceneGame::SceneGame(PropertyNode* node) : SceneOrbquiz(node) { GameEventBus::Create(); }

SceneGame::~SceneGame() {
  if (InputSequence* sequences = InputSequence::Instance()) sequences->RemoveOwner(this);
  ReleaseChildren(tokenLayer_);
  ReleaseChildren(playerLayer_);
  ReleaseChildren(pathLayer_);
  GameEventBus::ReleaseInstance();
}

Object* SceneGame::Create(PropertyNode* node) { return new SceneGame(node); }

void SceneGame::ReleaseChildren(GameNode* layer) {
  if (layer != nullptr) GameNode::ReleaseSiblings(layer->GetFirstChild());
}

void SceneGame::Load() {
  SceneOrbquiz::Load();
  pauseButton_ = ObjectCast<Button>(BindComponent("BUTTON_PAUSE", this, &SceneGame::OnPauseButton));
  menuButton_ = ObjectCast<Button>(BindComponent("BUTTON_MENU", this, &SceneGame::OnMenuButton));
  FindComponents();
  if (statusLabel_ != nullptr) {
    statusLabel_->SetAlpha(kStatusLow);
    statusLabel_->AddModifier(
        new ModifierPulse(kStatusLow, kStatusHigh, kStatusFadeMs, kStatusFadeMs, 0, 0, 0), true);
  }
  if (HostGame* game = CurrentHostGame()) {
    hasDownloadable = game->GetBoolParameter("hasDownloadable", true);
    showAds = game->GetBoolParameter("showAds", true);
  }
}

void SceneGame::FindComponents() {
  std::string missing;
  for (const char* name : kComponentNames) {
    if (FindComponent(name) == nullptr) missing += std::string(missing.empty() ? "" : ", ") + name;
  }
  // Every use below checks its component; the definition is reported once.
  if (!missing.empty()) LogEvent(GetName() + " lacks the components " + missing);
  boardLayer_ = FindComponent("GAMENODE_BOARD");
  pathLayer_ = FindComponent("GAMENODE_PATH");
  tokenLayer_ = FindComponent("GAMENODE_TOKEN");
  tokenRendererLayer_ = FindComponent("GAMENODE_TOKENRENDERER");
  flagLayer_ = FindComponent("GAMENODE_FLAGS");
  playerLayer_ = FindComponent("GAMENODE_PLAYER");
  animationLayer_ = FindComponent("GAMENODE_ANIM");
  soundLayer_ = FindComponent("GAMENODE_SOUND");
  highlightMover_ = FindComponent("GAMENODE_HIGHLIGHTMOVER");
  die_ = FindComponent("UIROLL");
  wedge_ = FindComponent("UIWEDGE");
  statusLabel_ = ObjectCast<Sprite>(FindComponent("LABEL_STATUS"));
  modeBanner_ = ObjectCast<Sprite>(FindComponent("GAMEMODE"));
  backgroundFades_[0] = ObjectCast<Sprite>(FindComponent("BACKGROUND_FADE_0"));
  backgroundFades_[1] = ObjectCast<Sprite>(FindComponent("BACKGROUND_FADE_1"));
  backgroundFades_[2] = ObjectCast<Sprite>(FindComponent("BACKGROUND_FADE_2"));
}

void SceneGame::OnShow() {
  SceneOrbquiz::OnShow();
  GameController* controller = GameController::Create();
  // Under the root, so that the scene's node updates drive it.
  if (controller != nullptr) GetRoot()->AddChild(controller);
  SetUp();
  if (Dialog* setUp = Scene::GetDialog(this, kSetUpDialog, true)) Scene::ShowDialog(this, setUp);
}

void SceneGame::SetUp() {
  if (GameEventBus* bus = GameEventBus::Instance()) {
    bus->AddGameListener(this);
    bus->AddPlayerListener(this);
    // The hint manager hears every event after the screen, which opens what it hints at.
    if (HintManager* hints = HintManager::Instance()) {
      hints->Unregister();
      bus->AddPlayerListener(hints);
      bus->AddGameListener(hints);
    }
  }
  CreateBoardViews();
  if (modeBanner_ != nullptr) {
    modeBanner_->ClearModifiers();
    modeBanner_->SetAlpha(255);
    modeBanner_->SetImage(
        ObjectCast<Surface>(ResourceManager::GetResource(kModeSection, kTimeAttackBanner)));
  }
  if (die_ != nullptr) die_->SetVisible(true);
  SetStatus("TEXT_STATUS_READY");
}

void SceneGame::CreateBoardViews() {
  UIBoard* board = UIBoard::Create();
  UIBoard::SetHubWheelDone(&SceneGame::OnHubWheelDone);
  DialogQuestion::shakeWedge = &SceneGame::ShakeWedge;
  if (boardLayer_ != nullptr) boardLayer_->AddChild(board);
  TokenSpaces::SetInstance(&tokenSpaces_);
  UITokenLayer* tokens = UITokenLayer::Create();
  if (tokenRendererLayer_ != nullptr) tokenRendererLayer_->AddChild(tokens);
  UIFlags* flags = UIFlags::Create();
  flags->SetLocator(&flagLocator_);
  flags->SetSpaceChosen(&SceneGame::OnFlagChosen, this);
  if (flagLayer_ != nullptr) flagLayer_->AddChild(flags);
}

void SceneGame::ReleaseBoardViews() {
  TakeDown(UIFlags::Instance());
  UIFlags::ReleaseInstance();
  TakeDown(UITokenLayer::Instance());
  UITokenLayer::ReleaseInstance();
  TakeDown(UIBoard::Instance());
  UIBoard::ReleaseInstance();
  if (TokenSpaces::Instance() == &tokenSpaces_) TokenSpaces::SetInstance(nullptr);
}

void SceneGame::OnFlagChosen(void* scene, int32_t space) {
  static_cast<SceneGame*>(scene)->OnSpaceClicked(space);
}

UIToken* SceneGame::FindToken(const std::string& playerName) const {
  return FindPlayersView<UIToken>(tokenLayer_, playerName);
}

UIPlayer* SceneGame::FindPlayerPanel(const std::string& playerName) const {
  return FindPlayersView<UIPlayer>(playerLayer_, playerName);
}

void SceneGame::OnHide() {
  ClearGame();
  if (GameController* controller = GameController::Instance()) {
    controller->SetFinished(true);
    GameController::ReleaseInstance();
  }
  SceneOrbquiz::OnHide();
  if (PlayerStore* players = PlayerStore::Get()) players->Save();
  if (PortalServices* portal = PortalServices::Instance()) portal->Session().StopPlayClock();
}

void SceneGame::ClearGame() {
  Scene::RemoveAllDialogs(this);
  questionDialog_ = categoryDialog_ = bonusDialog_ = levelEndDialog_ = nullptr;
  ReleaseChildren(tokenLayer_);
  ReleaseChildren(playerLayer_);
  ReleaseChildren(pathLayer_);
  dots_.fill(nullptr);
  pendingStart_ = nullptr;
  ranking_.clear();
  bonusDue_ = false;
  ReleaseBoardViews();
  if (HintManager* hints = HintManager::Instance()) hints->Unregister();
  if (GameEventBus* bus = GameEventBus::Instance()) {
    bus->RemovePlayerListener(this);
    bus->RemoveGameListener(this);
  }
  if (die_ != nullptr) {
    die_->SetSuspended(false);
    if (auto* die = ObjectCast<UIRoll>(die_)) {
      die->HideNow();
    } else {
      die_->SetVisible(false);
    }
  }
  if (dieVeil_) dieVeil_->SetVisible(false);
  if (wedge_ != nullptr) {
    wedge_->SetSuspended(false);
    wedge_->SetVisible(false);
    wedge_->ClearModifiers();
  }
  for (GameNode* layer :
       {animationLayer_, playerLayer_, flagLayer_, tokenLayer_, pathLayer_, boardLayer_}) {
    if (layer != nullptr) layer->SetSuspended(false);
  }
  for (Sprite* fade : backgroundFades_) {
    if (fade == nullptr) continue;
    fade->SetSuspended(false);
    fade->SetVisible(false);
    fade->SetAlpha(0);
    fade->ClearModifiers();
  }
}

void SceneGame::Update(int32_t elapsed) {
  SceneOrbquiz::Update(elapsed);
  if (focusLost_.exchange(false) && pauseButton_ != nullptr && pauseButton_->IsEnabled())
    RequestPause();
  RunPendingStart();
  OpenRequestedDialog();
}

void SceneGame::OpenRequestedDialog() {
  if (!pauseRequested_ && !menuRequested_) return;
  const char* name = pauseRequested_ ? kPauseDialog : kMenuDialog;
  pauseRequested_ = false;
  menuRequested_ = false;
  if (Dialog* dialog = Scene::GetDialog(this, name, true)) Scene::ShowDialog(this, dialog);
  for (Button* button : {pauseButton_, menuButton_}) {
    if (button != nullptr) button->SetState(kButtonNormal);
  }
  // A dialog that paused the game on showing keeps the buttons off until the game
  // resumes.
  GameController* controller = GameController::Instance();
  if (controller == nullptr || controller->GetPauseDepth() == 0) SetButtonsEnabled(true);
}

void SceneGame::SetButtonsEnabled(bool enabled) {
  for (Button* button : {pauseButton_, menuButton_}) {
    if (button != nullptr) button->SetEnabled(enabled);
  }
}

void SceneGame::RequestPause() {
  for (const char* name : {kPauseDialog, kAdvertDialog, kLevelEndDialog}) {
    if (Scene::IsDialogVisible(this, name)) return;
  }
  pauseRequested_ = true;
  SetButtonsEnabled(true);
}

void SceneGame::OnPauseButton(void* context, Object* /*widget*/) {
  static_cast<SceneGame*>(context)->RequestPause();
}

void SceneGame::OnMenuButton(void* context, Object* /*widget*/) {
  auto* scene = static_cast<SceneGame*>(context);
  scene->menuRequested_ = true;
  scene->SetButtonsEnabled(true);
}

void SceneGame::OnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (message == WM_KILLFOCUS) focusLost_.store(true);
}

bool SceneGame::OnChar(uint32_t character) {
  SceneOrbquiz::OnChar(character);
  return false;
}

bool SceneGame::OnLeftDown(int32_t x, int32_t y, uint32_t keys, bool doubleClick) {
  // The buttons handle their own clicks; the die and the board never see them.
  for (Button* button : {menuButton_, pauseButton_}) {
    if (button != nullptr && button->HitTest(x, y)) return false;
  }
  HandleGameClick(x, y);
  return Dialog::OnLeftDown(x, y, keys, doubleClick);
}
