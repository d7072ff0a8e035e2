#include "ui/FadeBlackTransition.h"

#include "core/resources/ResourceManager.h"
#include "platform/GameWindow.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface32.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierCallback.h"
#include "ui/RenderTask.h"
#include "ui/Sprite.h"

ORBQUIZ_DEFINE_CLASS_RECORD(FadeBlackTransition, Transition)

namespace {

// A window-sized picture at (0, 0) without per-pixel alpha, hung under the root.
Sprite* AddPicture(SceneRoot* root) {
  GameWindow* window = TheGameWindow();
  const int32_t width = window != nullptr ? window->GetWidth() : 0;
  const int32_t height = window != nullptr ? window->GetHeight() : 0;
  Surface32* surface = CreateSurface32(width, height);
  if (surface != nullptr) surface->SetUsesAlpha(false);
  auto* picture = new Sprite(0, 0, surface);
  root->AddChild(picture);
  return picture;
}

}  // namespace

FadeBlackTransition::FadeBlackTransition(PropertyNode* node) : Transition(node) {
  PropertyNode* keys = node != nullptr ? node : DUMMY_NODE;
  time_ = keys->GetInt("time", time_);
  wait_ = keys->GetBool("wait", wait_);
  colour_ = static_cast<uint32_t>(keys->GetInt("color", 0));
  oldPicture_ = AddPicture(GetRoot());
  newPicture_ = AddPicture(GetRoot());
  overlay_ = AddPicture(GetRoot());
  if (Surface* surface = overlay_->GetImage()) {
    Ref<Canvas> canvas = surface->CreateCanvas();
    canvas->SetColor(colour_);
    canvas->Clear();
  }
}

FadeBlackTransition::~FadeBlackTransition() = default;

Object* FadeBlackTransition::Create(PropertyNode* node) { return new FadeBlackTransition(node); }

void FadeBlackTransition::OnShow() {
  Transition::OnShow();
  oldPicture_->SetAlpha(255);
  oldPicture_->SetVisible(true);
  newPicture_->SetVisible(false);
  overlay_->SetAlpha(0);
  phase_ = kFadingOut;
  Fade(0, 255, &Covered);
  Snapshot(GetFrom(), oldPicture_);
}

void FadeBlackTransition::Snapshot(Scene* scene, Sprite* picture) {
  Surface* image = picture->GetImage();
  GameWindow* window = TheGameWindow();
  if (image == nullptr) return;
  if (window != nullptr && window->GetCanvas() != nullptr) window->GetCanvas()->PrepareImage(image);
  Surface* target = image->GetDisplayCopy() != nullptr ? image->GetDisplayCopy() : image;
  Ref<Canvas> canvas = target->CreateCanvas();
  // A scene without a background leaves the picture clear, never last time's pixels.
  canvas->SetColor(0);
  canvas->Clear();
  if (scene == nullptr) return;
  if (scene->IsVisible()) scene->Draw(canvas.get());
  DrawNodeTree(canvas.get(), scene->GetRoot());
  image->SetChanged(false);
}

bool FadeBlackTransition::StillLoading() {
  ResourceManager* manager = ResourceManager::Instance();
  if (manager == nullptr) return false;
  ResourceManager::WakeLoader();
  return manager->NextSection(ResourceManager::Queue::kRequested, true) != nullptr;
}

void FadeBlackTransition::Fade(int32_t from, int32_t to, ModifierCallback::Function then) {
  auto* fade = new ModifierAlpha(from, to, time_);
  fade->SetOptions(Modifier::kBlocking);
  overlay_->AddModifier(fade, true);
  overlay_->AddModifier(new ModifierCallback(then, this), true);
}

void FadeBlackTransition::Covered(void* transition, GameNode*) {
  static_cast<FadeBlackTransition*>(transition)->phase_ = kCovered;
}

void FadeBlackTransition::Update(int32_t elapsed) {
  Transition::Update(elapsed);
  if (phase_ != kCovered || (wait_ && StillLoading())) return;
  StartFadeIn();
}

void FadeBlackTransition::StartFadeIn() {
  phase_ = kFadingIn;
  ShowTarget();
  Snapshot(GetTo(), newPicture_);
  oldPicture_->SetVisible(false);
  newPicture_->SetVisible(true);
  newPicture_->SetAlpha(255);
  Fade(255, 0, &TransitionSwapCallback);
}

void FadeBlackTransition::Finish() { Transition::Finish(); }
