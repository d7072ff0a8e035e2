#include "game/dialogs/DialogQuestionChains.h"

#include <cmath>

#include "core/scene/GameNode.h"
#include "core/scene/ModifierWait.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierInterpolate.h"
#include "ui/ModifierMove.h"
#include "ui/ModifierMoveInt.h"
#include "ui/ModifierSound.h"
#include "ui/ModifierVisibility.h"
#include "ui/Sprite.h"

namespace question_steps {

namespace {

constexpr const char* kSoundSection = "sounds";

void Append(GameNode* node, Modifier* modifier, bool blocking) {
  if (blocking) modifier->SetOptions(modifier->GetOptions() | Modifier::kBlocking);
  node->AddModifier(modifier, true);
}

}  // namespace

void WaitFor(GameNode* node, GameNode* other) { node->AddModifier(new ModifierWait(other), true); }

void WaitMs(GameNode* node, int32_t ms) { node->AddModifier(new ModifierWait(ms), true); }

void Show(GameNode* node) {
  node->AddModifier(new ModifierVisibility(ModifierVisibility::kShow), true);
}

void Hide(GameNode* node) {
  node->AddModifier(new ModifierVisibility(ModifierVisibility::kHide), true);
}

void Fade(GameNode* node, int32_t from, int32_t to, int32_t ms, bool blocking) {
  Append(node, new ModifierAlpha(from, to, ms), blocking);
}

void PlaySoundStep(GameNode* node, const char* sound, bool finishNode) {
  auto* modifier = new ModifierSound(sound, kSoundSection, true);
  if (finishNode) modifier->SetOptions(modifier->GetOptions() | Modifier::kFinishTarget);
  node->AddModifier(modifier, true);
}

void Scale(GameNode* node, float from, float to, int32_t ms, bool blocking) {
  Append(node, new ModifierInterpolate(0.0F, 0.0F, from, to, ms), blocking);
}

void Grow(Sprite* sprite, int32_t w1, int32_t h1, int32_t w2, int32_t h2, int32_t ms,
          bool blocking) {
  Append(sprite, new ModifierMove(w1, h1, w2, h2, ms), blocking);
}

void MoveStep(GameNode* node, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t ms,
              EaseFunction easing) {
  node->AddModifier(new ModifierMoveInt(x1, y1, x2, y2, ms, easing), true);
}

int32_t Scaled(int32_t size, float factor) {
  return static_cast<int32_t>(std::lround(static_cast<float>(size) * factor));
}

}  // namespace question_steps
