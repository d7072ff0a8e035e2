#include "game/dialogs/DialogMenu.h"

#include "core/profiles/PlayerStore.h"
#include "game/dialogs/DialogAdvertisement.h"
#include "game/dialogs/DialogYesNo.h"
#include "game/dialogs/GameDialogSupport.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/SceneOrbquiz.h"
#include "platform/sound/SoundDevice.h"
#include "portal/PortalServices.h"
#include "rules/OrbquizVintarPlayer.h"
#include "ui/Button.h"
#include "ui/Scene.h"

ORBQUIZ_DEFINE_CLASS_RECORD(DialogMenu, DialogOrbquiz)

namespace {

OrbquizVintarPlayer* CurrentProfile() {
  PlayerStore* store = PlayerStore::Get();
  return ObjectCast<OrbquizVintarPlayer>(store != nullptr ? store->GetCurrentPlayer() : nullptr);
}

bool IsMuted() {
  SoundDevice* device = SoundDevice::Instance();
  return device != nullptr && device->IsMuted();
}

}  // namespace

DialogMenu::DialogMenu(PropertyNode* node) : DialogOrbquiz(node) {
  BindComponent("BUTTON_FULMOR", this, &DialogMenu::OnFullEdition);
  BindComponent("BUTTON_HELP", this, &DialogMenu::OnHelp);
  // The shared handler takes its context as a game dialog.
  BindComponent("BUTTON_RESUME", static_cast<DialogOrbquiz*>(this), &HideDialogHandler);
  BindComponent("BUTTON_NEW", this, &DialogMenu::OnNewGame);
  soundOn_ = ObjectCast<Button>(BindComponent("BUTTON_SOUND_ON", this, &DialogMenu::OnSound));
  soundOff_ = ObjectCast<Button>(BindComponent("BUTTON_SOUND_OFF", this, &DialogMenu::OnSound));
  hintsOn_ = ObjectCast<Button>(BindComponent("BUTTON_HINTS_ON", this, &DialogMenu::OnHints));
  hintsOff_ = ObjectCast<Button>(BindComponent("BUTTON_HINTS_OFF", this, &DialogMenu::OnHints));
}

DialogMenu::~DialogMenu() = default;

Object* DialogMenu::Create(PropertyNode* node) { return new DialogMenu(node); }

void DialogMenu::OnShow() {
  PauseRunningGame();
  DialogOrbquiz::OnShow();
  OnSound(this, nullptr);
  OnHints(this, nullptr);
  if (PortalServices* portal = PortalServices::Instance()) portal->Session().StopPlayClock();
  FadeIn();
}

void DialogMenu::OnHide() {
  DialogOrbquiz::OnHide();
  ResumeRunningGame();
}

void DialogMenu::OnFullEdition(void* context, Object* widget) {
  DialogAdvertisement::OnGo(context, widget);
}

void DialogMenu::OnHelp(void* /*context*/, Object* /*widget*/) {
  Scene* scene = GetSceneGame();
  if (Dialog* help = Scene::GetDialog(scene, kHelpDialog, true)) Scene::ShowDialog(scene, help);
}

void DialogMenu::OnNewGame(void* /*context*/, Object* /*widget*/) {
  Scene* scene = GetSceneGame();
  if (DialogYesNo* box = DialogYesNo::OpenRestart(scene, &SceneGame::RestartWeb))
    Scene::ShowDialog(scene, box);
}

void DialogMenu::OnSound(void* context, Object* widget) {
  auto* menu = static_cast<DialogMenu*>(context);
  bool muted = IsMuted();
  if (widget != nullptr) {
    muted = !muted;
    SceneOrbquiz::ToggleSound(ObjectCast<SceneOrbquiz>(GetSceneGame()), muted);
    // Without sound nothing changed: the buttons show what is.
    muted = IsMuted();
  }
  SetButtonLive(menu->soundOn_, muted);
  SetButtonLive(menu->soundOff_, !muted);
}

void DialogMenu::OnHints(void* context, Object* widget) {
  auto* menu = static_cast<DialogMenu*>(context);
  OrbquizVintarPlayer* player = CurrentProfile();
  bool on = player == nullptr || player->AnyHintOn();
  if (widget != nullptr && player != nullptr) {
    on = !on;
    player->SetAllHints(on);
  }
  SetButtonLive(menu->hintsOn_, !on);
  SetButtonLive(menu->hintsOff_, on);
}
