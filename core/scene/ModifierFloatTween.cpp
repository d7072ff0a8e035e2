/*
 * Scales the target node by an interpolated value, testing the clock before adding the frame, so
 * the first update of a positive duration applies the start scale.
 */
#include "core/scene/ModifierFloatTween.h"

#include "core/scene/ModifierTween.h"
#include "core/scene/TransformableNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierFloatTween, Modifier)

ModifierFloatTween::ModifierFloatTween(int32_t duration, float start, float end)
    : duration_(duration), start_(start), end_(end) {}

ModifierFloatTween::~ModifierFloatTween() = default;

void ModifierFloatTween::Update(int32_t elapsed) {
  auto* node = ObjectCast<TransformableNode>(GetTarget());
  if (node == nullptr) {
    Finish();
    return;
  }
  float value = end_;
  // Covers durations of 0 or less at once, since the clock starts at 0, and so guards the division
  // below.
  if (elapsed_ >= duration_) {
    done_ = true;
    elapsed_ = duration_;
  } else {
    float t = static_cast<float>(elapsed_) / static_cast<float>(duration_);
    // Slow at both ends: a quarter of the time gives 2.5 * 0.0625, about 0.156 of the change.
    if (smooth_) t = (3.0f - 2.0f * t) * t * t;
    value = start_ + (end_ - start_) * t;
  }
  if (done_) {
    Finish();
    node->SetScale(end_);
    return;
  }
  node->SetScale(value);
  elapsed_ = AddFrameTime(elapsed_, elapsed);
}
