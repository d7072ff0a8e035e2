#include "game/scenes/UIWedge.h"

#include <cmath>
#include <string>

#include "core/crypto/Random.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "core/scene/ModifierCircle.h"
#include "core/scene/ModifierWait.h"
#include "core/scene/ModifierWander.h"
#include "game/scenes/GameSound.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIPlayer.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/TuningConstants.h"
#include "ui/AdditiveSprite.h"
#include "ui/DestroyUnheld.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierFrame.h"
#include "ui/ModifierInterpolate.h"
#include "ui/ModifierMoveInt.h"
#include "ui/ModifierSound.h"
#include "ui/ModifierVisibility.h"
#include "ui/NodePlacement.h"
#include "ui/SceneManager.h"

ORBQUIZ_DEFINE_CLASS_RECORD(UIWedge, Sprite)

namespace {

constexpr const char* kGameScene = "SCENE_GAME";
constexpr const char* kImages = "scenegame";
constexpr const char* kDialogImages = "dialogs";
constexpr const char* kSounds = "sounds";

constexpr int32_t kFadeInTime = 800;
constexpr int32_t kSpiralTime = 1500;
constexpr float kSpiralScale = 1.3f;
constexpr float kSpiralEndAngle = 12.566371f;  // two full turns, absolute
constexpr int32_t kSpiralCentreX = 250;
constexpr int32_t kFlightDelay = 250;
constexpr int32_t kFlightTime = 500;
constexpr float kFlightScale = 0.4f;
constexpr int32_t kFlightSparkleSpread = 10;
constexpr int32_t kShakeRange = 10;
constexpr int32_t kShakePeriod = 20;
constexpr int32_t kShakeTime = 900;
constexpr int32_t kShrinkTime = 75;
constexpr int32_t kSmokeFrames = 9;
constexpr int32_t kSmokeFrameTime = 50;
constexpr int32_t kSmokeLinger = 500;
constexpr int32_t kSparkleFrames = 14;
constexpr int32_t kSparkleFrameTime = 25;
constexpr int32_t kSparkleSets = 4;

// The turn the wedge makes on its way into the panel, so that it lands at the slant of
// its slot; a wedge of no known category turns once round.
float FlightRotation(int category) {
  static constexpr float kRotations[UIWedge::kCategoryCount] = {
      4.0840702f, 4.712389f, -4.8694687f, 5.4977875f, -3.9269908f, -5.8119464f};
  if (category < 0 || category >= UIWedge::kCategoryCount) return -6.2831855f;
  return kRotations[category];
}

template <class T>
T* Append(GameNode* node, T* modifier, bool blocking) {
  if (blocking) modifier->SetOptions(modifier->GetOptions() | Modifier::kBlocking);
  node->AddModifier(modifier, true);
  return modifier;
}

void Call(GameNode* node, ModifierCallback::Function function, void* data) {
  Append(node, new ModifierCallback(function, data), false);
}

Surface* Picture(const char* section, const std::string& key) {
  return ObjectCast<Surface>(ResourceManager::GetResource(section, key));
}

// A draw of the shared generator as an unsigned number modulo `span`; the callers make
// sure the span is above 0.
uint32_t DrawBelow(Random* random, int32_t span) {
  return static_cast<uint32_t>(random->NextInt()) % static_cast<uint32_t>(span);
}

SceneGame* GameScreen() {
  SceneManager* manager = SceneManager::Instance();
  return manager != nullptr ? ObjectCast<SceneGame>(manager->GetScene(kGameScene)) : nullptr;
}

}  // namespace

void SpawnSparkle(GameNode* anchor, int32_t x, int32_t y, int32_t set) {
  if (anchor == nullptr) return;
  auto* sparkle = new AdditiveSprite(x, y, Picture(kImages, "SPARKLE_" + std::to_string(set)));
  sparkle->SetAnchor(Sprite::kCenter);
  sparkle->SetFrameCount(kSparkleFrames, false);
  Random* random = Random::Global();
  if (random != nullptr && (random->NextInt() & 1) != 0) sparkle->SetReverse(true);
  auto* frames = new ModifierFrame(1, kSparkleFrameTime);
  frames->SetOptions(Modifier::kFinishTarget);
  sparkle->AddModifier(frames, true);
  // Beneath the anchor, in its parent's coordinates; an anchor outside any tree has
  // nowhere to put it.
  if (!sparkle->InsertBefore(anchor)) DestroyUnheld(sparkle);
}

UIWedge::UIWedge(PropertyNode* node) : Sprite(node) {
  SetVisible(false);
  SetDirty(true);
}

UIWedge::~UIWedge() = default;

Object* UIWedge::Create(PropertyNode* node) { return new UIWedge(node); }

void UIWedge::SetCategory(int category) {
  category_ = category;
  if (category < 0 || category >= kCategoryCount) return;
  SetImage(Picture(kImages, "WEDGE_COLOR" + std::to_string(category)));
}

void UIWedge::Show() {
  pendingDone_.clear();
  // The fade-in ends like an animation, with no call-back.
  ExpectEnd(nullptr, nullptr);
  SetAlpha(255);
  SetScale(1.0f);
  SetRotation(0.0f);
  PutAtRest();
  SetVisible(true);
  SetSmooth(false);
  ClearModifiers();
  StopEffects();

  SetAlpha(0);
  Append(this, new ModifierWait(TuningConstants::DIALOG_FADE_TIME), true);
  Call(this, &UIWedge::StartSparkles, this);
  Append(this, new ModifierAlpha(0, 255, kFadeInTime), true);
  Call(this, &UIWedge::EndAnimation, this);
}

void UIWedge::MoveToMiddle(void* context, ModifierCallback::Function function) {
  PutAtRest();
  ExpectEnd(context, function);
  StartFlightSparkles();

  const auto centreY = static_cast<int32_t>(TuningConstants::BOARD_ANCHOR_Y);
  const int32_t dx = GetX() - kSpiralCentreX;
  const int32_t dy = GetY() - centreY;
  const auto radius = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  PlayGameSound("SOUND_WEDGE_MOVEMIDDLE");
  SetSmooth(true);

  Append(this, new ModifierInterpolate(0.0f, 0.0f, 1.0f, kSpiralScale, kSpiralTime), false);
  Append(this,
         new ModifierCircle(kSpiralCentreX, centreY, radius, 0, kSpiralTime,
                            SpiralStartAngle(dx, dy), kSpiralEndAngle, kSpiralTime),
         true);
  Call(this, &UIWedge::EndAnimation, this);
}

float UIWedge::SpiralStartAngle(int32_t dx, int32_t dy) {
  // atan2 is the quadrant-corrected arctangent of dy / dx, and 0 when the wedge already
  // stands on the centre.
  return static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
}

void UIWedge::MoveToToken(void* context, ModifierCallback::Function function) {
  ExpectEnd(context, function);
  StartFlightSparkles();
  SetAnchorKeepPosition(this, kCenter);

  const int32_t startX = GetX();
  const int32_t startY = GetY();
  int32_t endX = startX;
  int32_t endY = startY;
  // A wedge with no slot to go to (no game, no panel, no category) still makes its
  // flight where it stands, so the caller hears that it ended.
  if (Sprite* slot = FindTargetSlot()) {
    endX = slot->GetAbsoluteX() - GetOriginX();
    endY = slot->GetAbsoluteY() - GetOriginY();
  }
  float rotation = FlightRotation(category_);
  if (CurrentPlayerIndex() % 2 == 0) rotation = -rotation;

  Append(this, new ModifierWait(kFlightDelay), true);
  Append(this, new ModifierInterpolate(0.0f, rotation, GetScale(), kFlightScale, kFlightTime),
         false);
  Append(this, new ModifierMoveInt(startX, startY, endX, endY, kFlightTime, EaseSmoothstep), true);
  Call(this, &UIWedge::EndMoveToToken, this);

  auto* sound = new GameNode();
  AddChild(sound);
  Append(sound, new ModifierWait(kFlightDelay), true);
  auto* whoosh = new ModifierSound("SOUND_WEDGE_MOVETOKEN", kSounds, true);
  whoosh->SetOptions(Modifier::kFinishTarget);
  Append(sound, whoosh, false);
}

void UIWedge::ShakeAndVanish(void* context, ModifierCallback::Function function) {
  SetAnchorKeepPosition(this, kCenter);
  ExpectEnd(context, function);
  PlayGameSound("SOUND_WEDGE_SHAKE");

  Append(this, new ModifierWander(kShakeRange, kShakeRange, kShakePeriod, kShakeTime), true);
  Modifier* shrink =
      Append(this, new ModifierInterpolate(0.0f, 0.0f, GetScale(), 0.0f, kShrinkTime), true);

  auto* puff = new Sprite(0, 0, nullptr);
  puff->SetImage(Picture(kDialogImages, "SMOKEPUFF"));
  puff->SetAnchor(kCenter);
  puff->SetVisible(false);
  puff->SetFrameCount(kSmokeFrames, false);
  AddChild(puff);
  puff->SetFinished(false);

  // The puff comes when the wedge has shrunk to nothing. It waits for the shrink itself:
  // a node may not wait for its own parent to run out of modifiers (the wait would hold
  // the node that holds it).
  Append(puff, new ModifierWait(shrink), true);
  Append(puff, new ModifierVisibility(ModifierVisibility::kShow), false);
  Append(puff, new ModifierSound("SOUND_WEDGE_VANISH", kSounds, true), false);
  Append(puff, new ModifierFrame(1, kSmokeFrameTime), true);
  Append(puff, new ModifierVisibility(ModifierVisibility::kHide), false);
  Append(puff, new ModifierWait(kSmokeLinger), true);
  auto* vanish = new ModifierCallback(&UIWedge::EndVanish, this);
  vanish->SetOptions(Modifier::kFinishTarget);
  Append(puff, vanish, false);
}

void UIWedge::Update(int32_t elapsed) {
  Sprite::Update(elapsed);
  if (!sparkling_) return;
  if (sparkleCountdown_ <= 0 && IsVisible()) ThrowSparkles();
  sparkleCountdown_ -= elapsed;
}

void UIWedge::ThrowSparkles() {
  Random* random = Random::Global();
  // A spread of 0 (a missing or very narrow picture) leaves no room to throw into.
  if (random == nullptr || sparkleSpread_ <= 0) return;
  for (int32_t n = 0; n < TuningConstants::SPARKLE_NUM; ++n) {
    auto dx = static_cast<int32_t>(DrawBelow(random, sparkleSpread_));
    auto dy = static_cast<int32_t>(DrawBelow(random, sparkleSpread_));
    if (random->NextInt() % 2 == 0) dx = -dx;
    if (random->NextInt() % 2 == 0) dy = -dy;
    const int32_t set = random->NextInt() & (kSparkleSets - 1);
    SpawnSparkle(this, GetX() + dx, GetY() + dy, set);
    // Without a random span the bursts come at the minimum interval.
    const uint32_t extra = sparkleSpan_ > 0 ? DrawBelow(random, sparkleSpan_) : 0u;
    sparkleCountdown_ = static_cast<int32_t>(extra) + sparkleMinInterval_;
  }
}

void UIWedge::PutAtRest() {
  SetPosition(TuningConstants::WEDGE_X, TuningConstants::WEDGE_Y);
  SetAnchorPoint(TuningConstants::WEDGE_ANCHOR_X, TuningConstants::WEDGE_ANCHOR_Y);
}

void UIWedge::StopEffects() {
  // The puff or the flight's sound of an animation cut short would otherwise play on,
  // and the puff's end would hide the wedge just shown. Left to the scene's clean-up,
  // as one of them may be running its own chain right now.
  for (GameNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    child->ClearModifiers();
    child->SetVisible(false);
    child->SetFinished(true);
  }
}

void UIWedge::ExpectEnd(void* context, ModifierCallback::Function function) {
  pendingDone_.push_back({context, function});
}

void UIWedge::InvokeDone() {
  // The animations end in the order they were started, each with the call-back it was
  // given; taken off first, so a call-back that starts the next animation keeps its own.
  if (pendingDone_.empty()) return;
  const DoneCallback done = pendingDone_.front();
  pendingDone_.pop_front();
  if (done.function != nullptr) done.function(done.context, this);
}

void UIWedge::StartSparkling(int32_t minInterval, int32_t span, int32_t spread) {
  sparkleMinInterval_ = minInterval;
  sparkleSpan_ = span;
  sparkleSpread_ = spread;
  sparkling_ = true;
}

void UIWedge::StartFlightSparkles() {
  StartSparkling(TuningConstants::SPARKLE_MIN_TIME, TuningConstants::SPARKLE_DIV,
                 kFlightSparkleSpread);
}

Sprite* UIWedge::FindTargetSlot() const {
  if (category_ < 0 || category_ >= kCategoryCount) return nullptr;
  GameController* controller = GameController::Instance();
  GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
  SceneGame* screen = GameScreen();
  if (player == nullptr || screen == nullptr) return nullptr;
  UIPlayer* panel = screen->FindPlayerPanel(player->GetName());
  return panel != nullptr ? panel->GetWedge(category_) : nullptr;
}

int UIWedge::CurrentPlayerIndex() {
  GameController* controller = GameController::Instance();
  if (controller == nullptr) return -1;
  return controller->GetPlayerIndex(controller->GetCurrentPlayer());
}

void UIWedge::StartSparkles(void* wedge, GameNode*) {
  auto* self = static_cast<UIWedge*>(wedge);
  SetAnchorKeepPosition(self, kCenter);
  const auto spread = static_cast<int32_t>(static_cast<float>(self->GetWidth() / 2) * 1.1f);
  self->StartSparkling(4 * TuningConstants::SPARKLE_MIN_TIME, 2 * TuningConstants::SPARKLE_DIV,
                       spread);
}

void UIWedge::EndAnimation(void* wedge, GameNode*) {
  auto* self = static_cast<UIWedge*>(wedge);
  self->sparkling_ = false;
  self->InvokeDone();
}

void UIWedge::EndMoveToToken(void* wedge, GameNode*) {
  auto* self = static_cast<UIWedge*>(wedge);
  self->SetVisible(false);
  self->sparkling_ = false;
  self->InvokeDone();
}

void UIWedge::EndVanish(void* wedge, GameNode*) {
  auto* self = static_cast<UIWedge*>(wedge);
  self->SetVisible(false);
  self->InvokeDone();
}
