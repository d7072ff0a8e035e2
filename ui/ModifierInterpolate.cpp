#include "ui/ModifierInterpolate.h"

#include "core/scene/ModifierTween.h"
#include "core/scene/TransformableNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierInterpolate, Modifier)

ModifierInterpolate::ModifierInterpolate(float rotationStart, float rotationEnd, float scaleStart,
                                         float scaleEnd, int32_t duration)
    : rotationStart_(rotationStart),
      rotationEnd_(rotationEnd),
      rotationCurrent_(rotationStart),
      scaleStart_(scaleStart),
      scaleEnd_(scaleEnd),
      scaleCurrent_(scaleStart),
      done_(duration <= 0),
      duration_(duration) {}

ModifierInterpolate::~ModifierInterpolate() = default;

void ModifierInterpolate::Update(int32_t elapsed) {
  auto* target = ObjectCast<TransformableNode>(GetTarget());
  if (target == nullptr || done_) {
    Finish();
    if (target == nullptr) return;
    target->SetScale(scaleEnd_);
    target->SetRotation(rotationEnd_);
    return;
  }
  float t = static_cast<float>(elapsed_) / static_cast<float>(duration_);
  if (smoothstep_) t = t * t * (3.0f - 2.0f * t);
  rotationCurrent_ = rotationStart_ + (rotationEnd_ - rotationStart_) * t;
  scaleCurrent_ = scaleStart_ + (scaleEnd_ - scaleStart_) * t;
  if (applyScale_) target->SetScale(scaleCurrent_);
  target->SetRotation(rotationCurrent_);
  elapsed_ = AddFrameTime(elapsed_, elapsed);
  if (elapsed_ >= duration_) {
    done_ = true;
    elapsed_ = duration_;
  }
}
