#pragma once
// Tweens the scale of a TransformableNode (a sprite) from a start to an end value. Any
// other target finishes the tween at its first update without being touched.

#include <cstdint>

#include "core/scene/Modifier.h"

class ModifierFloatTween : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  ModifierFloatTween(int32_t duration, float start, float end);
  ~ModifierFloatTween() override;

  // The end value is set in the update that finds the duration reached (at once for a
  // duration of 0).
  void Update(int32_t elapsed) override;

  // Smoothstep instead of linear.
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  bool IsDone() const { return done_; }

 private:
  int32_t duration_;
  bool smooth_ = false;
  float start_;
  float end_;
  bool done_ = false;
  int32_t elapsed_ = 0;
};
