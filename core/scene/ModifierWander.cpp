/*
 * Moves the target in straight legs between random goals round a fixed centre. SetTarget records
 * the centre and picks the first goal, Update interpolates from the leg's start to its goal, and
 * at the end of a period the next leg starts from where the target stands. Goals are drawn round
 * the centre, not the present position, so the target does not drift away.
 */
#include "core/scene/ModifierWander.h"

#include <algorithm>

#include "core/crypto/Random.h"
#include "core/object/Saturating.h"
#include "core/scene/GameNode.h"
#include "core/scene/PixelRounding.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierWander, ModifierTween)

ModifierWander::ModifierWander(int32_t rangeX, int32_t rangeY, int32_t period, int32_t remaining)
    : ModifierTween(0, 0),
      rangeX_(rangeX),
      rangeY_(rangeY),
      period_(period),
      remaining_(remaining) {}

ModifierWander::~ModifierWander() = default;

void ModifierWander::SetTarget(GameNode* node) {
  Modifier::SetTarget(node);
  // A null target leaves the centre and the goal of the earlier one in place.
  if (node == nullptr) return;
  centreX_ = startX_ = node->GetX();
  centreY_ = startY_ = node->GetY();
  currentX_ = static_cast<float>(startX_);
  currentY_ = static_cast<float>(startY_);
  PickGoal();
}

// Centre 100, range 10 and a draw of 37 give 100 + 7 - 5 = 102. The unsigned draw keeps the
// remainder from being negative, and the 64-bit sum saturates at the int range.
int32_t ModifierWander::GoalOn(int32_t centre, int32_t range, uint32_t draw) {
  // No modulo by a range of 0: that axis stays on the centre.
  if (range <= 0) return centre;
  return SaturateToInt32(static_cast<int64_t>(centre) + draw % static_cast<uint32_t>(range) -
                         range / 2);
}

void ModifierWander::PickGoal() {
  Random* random = Random::Global();
  if (random == nullptr) {
    goalX_ = centreX_;
    goalY_ = centreY_;
    return;
  }
  // Both draws are always made, so the shared sequence does not depend on the ranges.
  const uint32_t drawX = static_cast<uint32_t>(random->NextInt());
  const uint32_t drawY = static_cast<uint32_t>(random->NextInt());
  goalX_ = GoalOn(centreX_, rangeX_, drawX);
  goalY_ = GoalOn(centreY_, rangeY_, drawY);
}

void ModifierWander::Update(int32_t elapsed) {
  if (remaining_ == 0) done_ = true;
  if (done_) {
    Finish();
    PlaceTarget(centreX_, centreY_);
    return;
  }
  if (remaining_ > 0) {
    // Held at 0 because a negative remaining_ means without end: 30 ms less a 33 ms frame would
    // otherwise turn a timed wander into an endless one.
    remaining_ = std::max(SaturatingSubtract(remaining_, elapsed), 0);
  }
  phase_ = AddFrameTime(phase_, elapsed);
  // A period of 0 or less reaches the goal at once instead of dividing by it.
  const float t =
      period_ > 0 ? std::min(static_cast<float>(phase_) / static_cast<float>(period_), 1.0f) : 1.0f;
  currentX_ = static_cast<float>(startX_ + (static_cast<double>(goalX_) - startX_) * t);
  currentY_ = static_cast<float>(startY_ + (static_cast<double>(goalY_) - startY_) * t);
  PlaceTarget(RoundToPixel(currentX_), RoundToPixel(currentY_));
  if (phase_ < period_) return;
  phase_ = 0;
  // Reading the target back starts the leg at its real pixel, including an axis this modifier does
  // not move.
  if (GameNode* target = GetTarget()) {
    startX_ = target->GetX();
    startY_ = target->GetY();
  }
  PickGoal();
}
