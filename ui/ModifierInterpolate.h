#pragma once
// Turns and scales its target from start to end values over a duration, linearly or
// along a smoothstep; the exact end values come on the update after the duration (at
// once for a duration of 0). The end scale is set even when the scale is not applied
// on the way.

#include <cstdint>

#include "core/scene/Modifier.h"

class ModifierInterpolate : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  ModifierInterpolate(float rotationStart, float rotationEnd, float scaleStart, float scaleEnd,
                      int32_t duration);
  ~ModifierInterpolate() override;

  void Update(int32_t elapsed) override;

  void SetSmoothstep(bool smoothstep) { smoothstep_ = smoothstep; }
  void SetApplyScale(bool apply) { applyScale_ = apply; }
  float GetCurrentRotation() const { return rotationCurrent_; }
  float GetCurrentScale() const { return scaleCurrent_; }

 private:
  float rotationStart_;
  float rotationEnd_;
  float rotationCurrent_;
  float scaleStart_;
  float scaleEnd_;
  float scaleCurrent_;
  bool applyScale_ = true;
  bool done_;
  int32_t elapsed_ = 0;
  int32_t duration_;
  bool smoothstep_ = false;
};
