#include "game/scenes/UIRoll.h"

#include "core/crypto/Random.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "core/scene/ModifierWait.h"
#include "game/scenes/GameSound.h"
#include "game/scenes/SceneOrbquiz.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/PlayerList.h"
#include "rules/TurnState.h"
#include "ui/Button.h"
#include "ui/DestroyUnheld.h"
#include "ui/Label.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierCallback.h"
#include "ui/ModifierFrame.h"
#include "ui/ModifierMoveInt.h"
#include "ui/ModifierSound.h"
#include "ui/Scene.h"

ORBQUIZ_DEFINE_CLASS_RECORD(UIRoll, Panel)

namespace {

constexpr const char* kSounds = "sounds";
constexpr const char* kImages = "scenegame";

// Player machine events of a throw.
constexpr int32_t kDieThrown = 1;
constexpr int32_t kRollShown = 2;

GamePlayer* CurrentPlayer() {
  GameController* controller = GameController::Instance();
  return controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
}

void SendPlayerEvent(int32_t event) {
  GamePlayer* player = CurrentPlayer();
  if (player != nullptr && player->GetStateMachine() != nullptr)
    player->GetStateMachine()->HandleEvent(event);
}

}  // namespace

UIRoll::UIRoll(PropertyNode* node) : Panel(node) {
  ReadSettings(node);
  FindComponents();
  if (background_ != nullptr) {
    if (InputListenerGroup* group = GameScreenGroup()) {
      background_->SetWidgetCallback(&UIRoll::Throw, this);
      background_->JoinGroup(*group);
    }
  }
  for (Sprite* sprite : {static_cast<Sprite*>(label_), animRoll_, animRollLoop_, dieEnd_,
                         static_cast<Sprite*>(background_)}) {
    if (sprite != nullptr) sprite->SetAlpha(0);
  }
  SetButtonInput(false);
}

UIRoll::~UIRoll() = default;

Object* UIRoll::Create(PropertyNode* node) {
  auto* die = new UIRoll(node);
  if (die->IsComplete()) return die;
  DestroyUnheld(die);
  return nullptr;
}

void UIRoll::ReadSettings(PropertyNode* node) {
  if (node == nullptr) return;
  fadeTime_ = node->GetInt("fadetime", kDefaultFadeTime);
  dieDelay_ = node->GetInt("diedelay", kDefaultDieDelay);
  frameTimeLoop_ = node->GetInt("frametimeloop", kDefaultFrameTimeLoop);
  frameTimeDie_ = node->GetInt("frametimedie", kDefaultFrameTimeDie);
}

void UIRoll::FindComponents() {
  animRoll_ = ObjectCast<Sprite>(FindComponent("ANIM_ROLL"));
  animRollLoop_ = ObjectCast<Sprite>(FindComponent("ANIM_ROLL_LOOP"));
  dieEnd_ = ObjectCast<Sprite>(FindComponent("SPRITE_DIE_END"));
  background_ = ObjectCast<Button>(FindComponent("BUTTON_BACKGROUND"));
  label_ = ObjectCast<Label>(FindComponent("LABEL_ROLL"));
}

bool UIRoll::IsComplete() const {
  return animRoll_ != nullptr && animRollLoop_ != nullptr && dieEnd_ != nullptr &&
         background_ != nullptr && label_ != nullptr;
}

InputListenerGroup* UIRoll::GameScreenGroup() {
  Scene* scene = GetSceneGame();
  return scene != nullptr ? &scene->GetListenerGroup() : nullptr;
}

void UIRoll::SetButtonInput(bool enabled) {
  if (background_ != nullptr) background_->SetInputEnabled(enabled);
}

void UIRoll::Fade(GameNode* node, int32_t from, int32_t to, int32_t duration, bool blocking) {
  auto* fade = new ModifierAlpha(from, to, duration);
  if (blocking) fade->SetOptions(Modifier::kBlocking);
  node->AddModifier(fade, true);
}

void UIRoll::Show() {
  if (!IsComplete()) return;
  SetButtonInput(false);
  ready_ = false;
  label_->SetText(GlobalVariables::Text("TEXT_CLICK_ROLL"));
  Fade(background_, 0, 255, fadeTime_, true);

  // The carrier goes when its sound has been started.
  Ref<GameNode> carrier(new GameNode());
  AddChild(carrier.get());
  auto* sound = new ModifierSound("SOUND_GAME_ROLL_SHOW", kSounds, true);
  sound->SetOptions(Modifier::kFinishTarget);
  carrier->AddModifier(sound, true);

  animRollLoop_->AddModifier(new ModifierWait(background_), true);
  animRollLoop_->AddModifier(new ModifierFrame(-1, frameTimeLoop_), true);
  Fade(animRollLoop_, 0, 255, fadeTime_, false);

  label_->AddModifier(new ModifierWait(background_), true);
  Fade(label_, 0, 255, fadeTime_, true);
  label_->AddModifier(new ModifierCallback(&UIRoll::OnShown, this), true);
}

void UIRoll::OnShown(void* die, GameNode*) {
  auto* self = static_cast<UIRoll*>(die);
  self->SetButtonInput(true);
  self->ready_ = true;
}

void UIRoll::FadeOutSprites(bool atOnce) {
  SetButtonInput(false);
  ready_ = false;
  for (GameNode* child = GetComponents()->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    auto* sprite = ObjectCast<Sprite>(child);
    if (sprite == nullptr) continue;
    sprite->ClearModifiers();
    if (atOnce) {
      sprite->SetAlpha(0);
    } else if (sprite->GetAlpha() > 0) {
      Fade(sprite, sprite->GetAlpha(), 0, fadeTime_, false);
    }
  }
}

void UIRoll::Hide() { FadeOutSprites(false); }

void UIRoll::HideNow() { FadeOutSprites(true); }

void UIRoll::OnClick() {
  if (ready_) Throw(this, nullptr);
}

void UIRoll::Throw(void* die, Object*) {
  auto* self = static_cast<UIRoll*>(die);
  if (!self->ready_) return;
  self->SetButtonInput(false);
  self->ready_ = false;
  Random* random = Random::Global();
  const auto value = static_cast<uint32_t>(random != nullptr ? random->NextInt() : 0);
  self->roll_ = static_cast<int32_t>(value % 6u) + 1;
  GameController* controller = GameController::Instance();
  if (controller != nullptr && controller->GetTurnState() != nullptr)
    controller->GetTurnState()->roll = self->roll_;
  // The machine's handlers may hide the die; it must outlive them.
  Ref<UIRoll> keep(self);
  SendPlayerEvent(kDieThrown);
  self->PlayThrow();
  PlayGameSound("SOUND_GAME_THROWDIE");
}

void UIRoll::PlayThrow() {
  animRollLoop_->ClearModifiers();
  animRollLoop_->SetAlpha(0);
  auto* face =
      ObjectCast<Surface>(ResourceManager::GetResource(kImages, "DIE_END_" + IntToString(roll_)));
  // A face that did not load keeps the previous one rather than showing nothing.
  if (face != nullptr) dieEnd_->SetImage(face);
  const int32_t duration = frameTimeDie_ * animRoll_->GetFrameCount();
  Fade(label_, 255, 0, fadeTime_, false);

  const int32_t startX = animRoll_->GetX();
  const int32_t startY = animRoll_->GetY();
  animRoll_->SetFrame(0);
  animRoll_->SetAlpha(255);
  animRoll_->AddModifier(
      new ModifierMoveInt(startX, startY, dieEnd_->GetX(), dieEnd_->GetY(), duration), true);
  animRoll_->AddModifier(new ModifierFrame(-1, frameTimeDie_), true);
  animRoll_->AddModifier(new ModifierWait(duration), true);
  animRoll_->AddModifier(new ModifierCallback(&UIRoll::OnThrowAnimated, this), true);
  animRoll_->AddModifier(new ModifierMoveInt(startX, startY, startX, startY, 1), true);
}

void UIRoll::OnThrowAnimated(void* die, GameNode*) { static_cast<UIRoll*>(die)->ShowResult(); }

void UIRoll::ShowResult() {
  dieEnd_->SetAlpha(255);
  animRoll_->SetAlpha(0);
  PlayGameSound("SOUND_GAME_ROLLDIE");
  label_->SetText(FormatRoll(GlobalVariables::Text("TEXT_YOU_ROLLED"), roll_));

  Fade(label_, 0, 255, fadeTime_, false);
  label_->AddModifier(new ModifierWait(dieDelay_ - fadeTime_), true);
  Fade(label_, 255, 0, fadeTime_, false);

  background_->AddModifier(new ModifierWait(dieDelay_), true);
  Fade(background_, 255, 0, fadeTime_, false);

  dieEnd_->AddModifier(new ModifierWait(dieDelay_), true);
  dieEnd_->AddModifier(new ModifierCallback(&UIRoll::OnResultShown, this), true);
  Fade(dieEnd_, 255, 0, fadeTime_, false);
}

void UIRoll::OnResultShown(void*, GameNode*) { SendPlayerEvent(kRollShown); }

WString UIRoll::FormatRoll(const WString& format, int32_t roll) {
  WString out;
  bool substituted = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    const char16_t next = i + 1 < format.size() ? format[i + 1] : u'\0';
    if (c == u'%' && next == u'%') {
      out += u'%';
      ++i;
    } else if (c == u'%' && !substituted && (next == u'd' || next == u'i')) {
      out += IntToWString(roll);
      substituted = true;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}
