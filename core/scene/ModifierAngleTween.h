#pragma once
// Tweens the rotation of a TransformableNode (a sprite) from a start to an end angle, or,
// turning, spins it one full turn per duration for ever. Any other target finishes the
// tween at its first update without being touched.

#include <cstdint>

#include "core/scene/Modifier.h"

class ModifierAngleTween : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Radians. A duration of 0 or less sets the end angle at the first update and finishes.
  ModifierAngleTween(float start, float end, int32_t duration);
  ~ModifierAngleTween() override;

  // The end angle is set one update after the one that finds the duration reached.
  void Update(int32_t elapsed) override;

  void SetSmooth(bool smooth) { smooth_ = smooth; }
  void SetTurning(bool turning) { turning_ = turning; }
  float GetCurrentAngle() const { return current_; }
  bool IsDone() const { return done_; }
  int32_t GetElapsed() const { return elapsed_; }

 private:
  float AngleAt(float t) const;

  float start_;
  float end_;
  float current_;
  bool done_ = false;
  int32_t elapsed_ = 0;
  int32_t duration_;
  bool smooth_ = false;
  bool turning_ = false;
};
