/*
 * Places the target at a centre plus an offset of cosine and sine times a radius. Each update
 * works from the clock as the last one left it and only then adds the frame, so the first update
 * shows the start angle and radius. Once the clock has passed both durations, one more update
 * places the end state and finishes.
 */
#include "core/scene/ModifierCircle.h"

#include <cmath>

#include "core/scene/PixelRounding.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierCircle, ModifierTween)

namespace {

// From `from` to `to` over `duration`, held at `to` from then on (at once for a
// duration of 0).
float Interpolate(float from, float to, int32_t elapsed, int32_t duration) {
  // Also keeps a duration of 0 away from the division below. From 10 to 20 over 1000 ms, 250 ms
  // gives 12.5 and 1000 ms or more gives 20.
  if (elapsed >= duration) return to;
  return from + (to - from) * static_cast<float>(elapsed) / static_cast<float>(duration);
}

}  // namespace

ModifierCircle::ModifierCircle(int32_t centreX, int32_t centreY, int32_t startRadius,
                               int32_t endRadius, int32_t radiusDuration, float startAngle,
                               float endAngle, int32_t angleDuration)
    : ModifierTween(centreX, centreY),
      startRadius_(startRadius),
      endRadius_(endRadius),
      radiusDuration_(radiusDuration),
      startAngle_(startAngle),
      endAngle_(endAngle),
      angleDuration_(angleDuration) {}

ModifierCircle::~ModifierCircle() = default;

float ModifierCircle::RadiusAt(int32_t elapsed) const {
  // In floats, so a slowly changing radius still spirals smoothly.
  return Interpolate(static_cast<float>(startRadius_), static_cast<float>(endRadius_), elapsed,
                     radiusDuration_);
}

float ModifierCircle::AngleAt(int32_t elapsed) const {
  return Interpolate(startAngle_, endAngle_, elapsed, angleDuration_);
}

void ModifierCircle::Update(int32_t elapsed) {
  const float radius = RadiusAt(elapsed_);
  const float angle = AngleAt(elapsed_);
  const float dx = std::cos(angle) * radius;
  const float dy = std::sin(angle) * radius;
  currentX_ = static_cast<float>(startX_) + dx;
  currentY_ = static_cast<float>(startY_) + dy;
  // The offset is truncated, not the sum, so both sides pull in towards the centre alike: with
  // centre 100, offsets of 0.7 and -0.7 both give 100.
  PlaceTarget(startX_ + TruncateToPixel(dx), startY_ + TruncateToPixel(dy));
  if (done_) {
    Finish();
    return;
  }
  elapsed_ = AddFrameTime(elapsed_, elapsed);
  done_ = elapsed_ >= radiusDuration_ && elapsed_ >= angleDuration_;
}
