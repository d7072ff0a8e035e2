#include "ui/Transition.h"

#include "platform/FullScreenButtons.h"
#include "platform/GameWindow.h"
#include "platform/InputDispatcher.h"
#include "ui/SceneManager.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Transition, Scene)

Transition::Transition(PropertyNode* node) : Scene(node) {}

Transition::~Transition() = default;

void Transition::SetScenes(Scene* from, Scene* to) {
  from_ = from;
  to_ = to;
}

void Transition::OnShow() {
  if (from_ != nullptr) from_->GetListenerGroup().SetUseList(false);
  // The full-screen buttons take no input while the fade runs.
  if (FullScreenButtons* buttons = TheFullScreenButtons()) {
    buttons->SetButtonsTakeInput(false);
    buttons->UpdateButtons(to_);
  }
  Scene::OnShow();
}

void Transition::ShowTarget() {
  if (to_ == nullptr) return;
  to_->OnShow();
  to_->GetListenerGroup().SetUseList(false);
}

void Transition::Finish() {
  if (to_ == nullptr) return;
  if (SceneManager* manager = SceneManager::Instance()) manager->SetNextScene(to_);
  if (enableTargetInput_) to_->GetListenerGroup().SetUseList(true);
  if (FullScreenButtons* buttons = TheFullScreenButtons()) {
    GameWindow* window = TheGameWindow();
    buttons->SetButtonsTakeInput(window != nullptr && window->IsFullScreen());
    buttons->UpdateButtons(to_);
  }
  // What was clicked during the fade-in was aimed at a picture, not at the widgets.
  to_->GetInputDispatcher()->ClearQueue();
}

void TransitionSwapCallback(void* transition, GameNode*) {
  if (transition != nullptr) static_cast<Transition*>(transition)->Finish();
}
