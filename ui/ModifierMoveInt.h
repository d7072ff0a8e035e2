#pragma once
// Moves its target in whole pixels from a start point to an end point over a duration,
// with optional easing; positions are truncated toward zero on the way and the exact
// end point comes on the update after the duration (at once for a duration of 0).

#include <cstdint>

#include "core/scene/Easing.h"
#include "core/scene/ModifierTween.h"

class ModifierMoveInt : public ModifierTween {
  ORBQUIZ_CLASS_RECORD()
 public:
  ModifierMoveInt(int32_t startX, int32_t startY, int32_t endX, int32_t endY, int32_t duration,
                  EaseFunction easing = nullptr);
  ~ModifierMoveInt() override;

  void Update(int32_t elapsed) override;

 private:
  int32_t endX_;
  int32_t endY_;
  int32_t elapsed_ = 0;
  int32_t duration_;
  EaseFunction easing_;
};
