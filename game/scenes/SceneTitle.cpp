#include "game/scenes/SceneTitle.h"

#include <cmath>

#include "core/resources/ResourceManager.h"
#include "core/text/Text.h"
#include "os/kernel32/Sleep.h"
#include "platform/GameWindow.h"
#include "platform/HostGame.h"
#include "platform/HostGameExports.h"
#include "platform/sound/SoundSample.h"
#include "portal/PortalServices.h"
#include "ui/Button.h"
#include "ui/ColorText.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierPulse.h"
#include "ui/SceneManager.h"
#include "ui/Transition.h"

ORBQUIZ_DEFINE_CLASS_RECORD(SceneTitle, Scene)

namespace {

constexpr int32_t kPulseLow = 0;
constexpr int32_t kPulseHigh = 255;
constexpr int32_t kPulseFadeUpMs = 1000;
constexpr int32_t kPulseFadeDownMs = 1000;
constexpr int32_t kPulseHoldHighMs = 200;
constexpr int32_t kPulseHoldLowMs = 200;
constexpr int32_t kPlayTextFadeMs = 500;
constexpr int32_t kFullVolume = 255;
constexpr int32_t kCentrePan = 128;

}  // namespace

SceneTitle::SceneTitle(PropertyNode* node) : Scene(node) {}

SceneTitle::~SceneTitle() = default;

Object* SceneTitle::Create(PropertyNode* node) { return new SceneTitle(node); }

void SceneTitle::Load() {
  Scene::Load();
  startButton_ = ObjectCast<Button>(FindComponent("BUTTON_START"));
  loadingBar_ = ObjectCast<Sprite>(FindComponent("LOADING_BAR"));
  playText_ = ObjectCast<Sprite>(FindComponent("PLAY_TEXT"));
  linkLabel_ = ObjectCast<Label>(FindComponent("OLVEX_URL"));
  if (loadingBar_ != nullptr) {
    loadingBar_->SetClipRect(loadingBar_->GetX() - loadingBar_->AnchorPixelX(), loadingBar_->GetY(),
                             0, loadingBar_->GetHeight());
  }
  ShowLink();
}

void SceneTitle::ShowLink() {
  HostGame* game = CurrentHostGame();
  if (linkLabel_ == nullptr || game == nullptr) return;
  // The host's bytes are widened one by one, as the host's page gives them.
  const std::string link = game->GetStringParameter("localURL", "");
  if (!link.empty()) linkLabel_->SetText(StringToWString(link));
  const std::string colour =
      game->GetStringParameter("localURLColor", ColorToText(linkLabel_->GetColor()));
  linkLabel_->SetColor(TextToColor(colour));
}

bool SceneTitle::LoadingFinished() {
  ResourceManager* manager = ResourceManager::Instance();
  return manager != nullptr && manager->IsActive() &&
         !manager->NextSection(ResourceManager::Queue::kRequested, false);
}

void SceneTitle::Update(int32_t /*elapsed*/) {
  if (loaded_) {
    if (startRequested_) {
      StartGame();
      startRequested_ = false;
    }
    return;
  }
  ResourceManager::WakeLoader();
  if (LoadingFinished()) {
    ShowReady();
    return;
  }
  // Leaves the processor to the loader: about ten frames a second while it works. The
  // first frame goes out at once, so that the screen shows up without that delay.
  if (loadingFrameShown_) Sleep(kLoadingSleepMs);
  loadingFrameShown_ = true;
  ShowProgress();
}

void SceneTitle::ShowReady() {
  loaded_ = true;
  if (GameWindow* window = TheGameWindow()) window->SetCursorShape(kHandCursor);
  if (loadingBar_ != nullptr) loadingBar_->RemoveClipRect();
  if (startButton_ != nullptr) {
    startButton_->AddModifier(
        new ModifierPulse(kPulseLow, kPulseHigh, kPulseFadeUpMs, kPulseFadeDownMs, kPulseHoldHighMs,
                          kPulseHoldLowMs, 0),
        true);
  }
  if (playText_ != nullptr)
    playText_->AddModifier(new ModifierAlpha(0, 255, kPlayTextFadeMs), true);
  if (auto* jingle = ObjectCast<SoundSample>(ResourceManager::GetResource("default", kJingle)))
    jingle->Play(kFullVolume, kCentrePan, false);
  if (PortalServices* portal = PortalServices::Instance()) portal->Session().RecordLoadEnd();
}

int32_t SceneTitle::ProgressWidth(double progress, int32_t barWidth) {
  if (std::isnan(progress) || progress <= 0.0) return 0;
  if (progress >= 1.0) return barWidth;
  return static_cast<int32_t>(progress * barWidth);
}

void SceneTitle::ShowProgress() {
  ResourceManager* manager = ResourceManager::Instance();
  if (loadingBar_ == nullptr || manager == nullptr) return;
  const std::optional<Rect>& clip = loadingBar_->GetClipRect();
  if (!clip) return;
  loadingBar_->SetClipRect(
      clip->x, clip->y, ProgressWidth(manager->Progress(), loadingBar_->GetWidth()), clip->height);
}

bool SceneTitle::OnLeftUp(int32_t /*x*/, int32_t /*y*/, uint32_t /*keys*/) {
  // After loading the switch is asked for here; the flag would ask for it a second
  // time in this frame's update.
  if (loaded_) {
    if (GameWindow* window = TheGameWindow()) window->SetCursorShape(kArrowCursor);
    StartGame();
  } else {
    startRequested_ = true;
  }
  return false;
}

void SceneTitle::StartGame() {
  SceneManager* manager = SceneManager::Instance();
  DialogStore* store = DialogStore::Instance();
  if (manager == nullptr || store == nullptr) return;
  Ref<Transition> transition(store->CreateDialogAs<Transition>(kTransition));
  manager->SetTransition(transition.get());
  manager->SetNextScene(manager->GetScene(kGameScene));
}
