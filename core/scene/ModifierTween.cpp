/*
 * Holds the position state shared by the formula-driven modifiers and passes pixels to the target;
 * PlaceTarget leaves currentX_ and currentY_ to the derived class.
 */
#include "core/scene/ModifierTween.h"

#include "core/scene/GameNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierTween, Modifier)

ModifierTween::ModifierTween(int32_t startX, int32_t startY)
    : startX_(startX),
      startY_(startY),
      currentX_(static_cast<float>(startX)),
      currentY_(static_cast<float>(startY)) {}

ModifierTween::~ModifierTween() = default;

void ModifierTween::PlaceTarget(int32_t x, int32_t y) {
  GameNode* target = GetTarget();
  if (target == nullptr) return;
  if (moveX_) target->SetX(x);
  if (moveY_) target->SetY(y);
}
