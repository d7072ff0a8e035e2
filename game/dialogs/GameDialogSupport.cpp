#include "game/dialogs/GameDialogSupport.h"

#include "core/resources/ResourceManager.h"
#include "core/scene/Modifier.h"
#include "game/dialogs/DialogOrbquiz.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/SceneOrbquiz.h"
#include "platform/sound/SoundSample.h"
#include "rules/GameController.h"
#include "ui/ButtonBase.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"
#include "ui/Transition.h"

// The check box and the styled label are widgets of the toolkit that may be built
// without them; until they are there, the hint box keeps to plain labels and buttons.
#include "ui/StyleLabel.h"
#include "ui/Switch.h"

namespace {

constexpr int32_t kFullVolume = 255;
constexpr int32_t kCentrePan = 128;
constexpr const char* kAdvertDialog = "DIALOG_ADVERT";
constexpr const char* kTitleScene = "SCENE_TITLE";
constexpr const char* kDefaultTransition = "TRANSITION_DEFAULT";

}  // namespace

void AppendBlocking(GameNode* node, Modifier* modifier) {
  modifier->SetOptions(modifier->GetOptions() | Modifier::kBlocking);
  node->AddModifier(modifier, true);
}

void PauseRunningGame() {
  if (GameController* controller = GameController::Instance()) controller->PauseGame();
}

void ResumeRunningGame() {
  if (GameController* controller = GameController::Instance()) controller->ResumeGame();
}

void PlayDialogSound(const char* section, const char* name) {
  if (auto* sound = ObjectCast<SoundSample>(ResourceManager::GetResource(section, name)))
    sound->Play(kFullVolume, kCentrePan, false);
}

void SetLabelText(GameNode* label, const WString& text) {
  if (auto* plain = ObjectCast<Label>(label)) {
    plain->SetText(text);
    return;
  }
  if (auto* styled = ObjectCast<StyleLabel>(label)) styled->SetText(text);
}

void SetSwitchChecked(ButtonBase* widget, bool checked) {
  if (auto* box = ObjectCast<Switch>(widget)) box->SetChecked(checked);
}

bool IsSwitchChecked(ButtonBase* widget, bool otherwise) {
  if (auto* box = ObjectCast<Switch>(widget)) return box->IsChecked();
  return otherwise;
}

void SetButtonLive(ButtonBase* button, bool live) {
  if (button == nullptr) return;
  button->SetEnabled(live);
  button->SetVisible(live);
  button->SetInputEnabled(live);
}

void HideDialogHandler(void* context, Object* /*widget*/) {
  // Every opener binds a game dialog as the context.
  auto* dialog = static_cast<DialogOrbquiz*>(context);
  DialogOrbquiz::FadeOut(dialog, dialog, nullptr);
}

void GoToTitle() {
  SceneManager* scenes = SceneManager::Instance();
  DialogStore* store = DialogStore::Instance();
  if (scenes == nullptr || store == nullptr) return;
  Ref<Transition> transition(store->CreateDialogAs<Transition>(kDefaultTransition));
  scenes->SetTransition(transition.get());
  scenes->SetNextScene(GetScene(scenes, kTitleScene));
}

void ShowAdvertOrGoToTitle() {
  Scene* game = GetSceneGame();
  if (game != nullptr && SceneGame::showAds && SceneGame::hasDownloadable) {
    if (Dialog* advert = Scene::GetDialog(game, kAdvertDialog, true)) {
      Scene::ShowDialog(game, advert);
      return;
    }
  }
  GoToTitle();
}
