/*
 * Finishes on one of three conditions, tested in the order node, modifier, time.
 */
#include "core/scene/ModifierWait.h"

#include "core/object/Saturating.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierWait, Modifier)

ModifierWait::ModifierWait(int32_t milliseconds) : remaining_(milliseconds) {
  SetOptions(kBlocking);
}

// With a null node the wait falls through to the countdown, whose remaining_ of 0 ends it at the
// first update.
ModifierWait::ModifierWait(GameNode* node) : awaitedNode_(node) { SetOptions(kBlocking); }

ModifierWait::ModifierWait(Modifier* modifier) : awaitedModifier_(modifier) {
  SetOptions(kBlocking);
}

ModifierWait::~ModifierWait() = default;

void ModifierWait::Update(int32_t elapsed) {
  if (awaitedNode_) {
    if (awaitedNode_->ModifierCount() == 0) Finish();
  } else if (awaitedModifier_) {
    if (awaitedModifier_->IsFinished()) Finish();
  } else {
    // 100 ms in frames of 40 leaves 60, 20, then -20, so the third update finishes.
    remaining_ = SaturatingSubtract(remaining_, elapsed);
    if (remaining_ <= 0) Finish();
  }
}
