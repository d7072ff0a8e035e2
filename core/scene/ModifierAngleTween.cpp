#include "core/scene/ModifierAngleTween.h"

#include "core/scene/ModifierTween.h"
#include "core/scene/TransformableNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierAngleTween, Modifier)

namespace {

// Two pi as a single-precision float.
constexpr float kFullTurn = 6.2831855f;

}  // namespace

ModifierAngleTween::ModifierAngleTween(float start, float end, int32_t duration)
    : start_(start), end_(end), current_(start), duration_(duration) {}

ModifierAngleTween::~ModifierAngleTween() = default;

float ModifierAngleTween::AngleAt(float t) const {
  if (turning_) return t * kFullTurn + start_;
  if (smooth_) return start_ + (end_ - start_) * (3.0f - 2.0f * t) * t * t;
  return start_ + (end_ - start_) * t;
}

void ModifierAngleTween::Update(int32_t elapsed) {
  auto* node = ObjectCast<TransformableNode>(GetTarget());
  if (node == nullptr) {
    Finish();
    return;
  }
  // No share of a time of 0 to take: the end state at once.
  if (duration_ <= 0) done_ = true;
  if (done_) {
    current_ = end_;
    node->SetRotation(end_);
    Finish();
    return;
  }
  current_ = AngleAt(static_cast<float>(elapsed_) / static_cast<float>(duration_));
  node->SetRotation(current_);
  elapsed_ = AddFrameTime(elapsed_, elapsed);
  if (elapsed_ < duration_) return;
  if (turning_) {
    // Whole turns dropped: the same rotation, and the count never overflows.
    elapsed_ %= duration_;
  } else {
    done_ = true;
    elapsed_ = duration_;
  }
}
