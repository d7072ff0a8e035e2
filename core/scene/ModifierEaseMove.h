#pragma once
// Moves its target from a start to an end point along an ease-out curve that starts fast
// and settles, then sets the end point exactly.

#include <cstdint>

#include "core/scene/ModifierTween.h"

class ModifierEaseMove : public ModifierTween {
  ORBQUIZ_CLASS_RECORD()
 public:
  ModifierEaseMove(int32_t startX, int32_t startY, int32_t endX, int32_t endY, int32_t duration);
  ~ModifierEaseMove() override;

  void Update(int32_t elapsed) override;

  // The share of the way covered at share `t` of the time: 1.205 - 1 / (4t + 0.83), from
  // about 0.0002 at 0 to about 0.998 at 1.
  static double Curve(float t);

 private:
  int32_t endX_;
  int32_t endY_;
  int32_t elapsed_ = 0;
  int32_t duration_;
};
