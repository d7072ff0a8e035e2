#pragma once
// Moves its target on a circle or spiral round a centre: the radius and the angle each
// run linearly from a start to an end value over their own durations and then hold.

#include <cstdint>

#include "core/scene/ModifierTween.h"

class ModifierCircle : public ModifierTween {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Angles in radians; the end angle is absolute, not added to the start.
  ModifierCircle(int32_t centreX, int32_t centreY, int32_t startRadius, int32_t endRadius,
                 int32_t radiusDuration, float startAngle, float endAngle, int32_t angleDuration);
  ~ModifierCircle() override;

  // Places the target, then finishes on the update after both durations have passed.
  void Update(int32_t elapsed) override;

  // The radius and angle for `elapsed` milliseconds.
  float RadiusAt(int32_t elapsed) const;
  float AngleAt(int32_t elapsed) const;

 private:
  int32_t startRadius_;
  int32_t endRadius_;
  int32_t radiusDuration_;
  float startAngle_;
  float endAngle_;
  int32_t angleDuration_;
  int32_t elapsed_ = 0;
};
