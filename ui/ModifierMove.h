#pragma once
// Stretches its sprite through the crop rectangle from one size to another over a
// duration, with optional easing; ending at the sprite's own size removes the crop.
// A duration of 0 ends at once.

#include <cstdint>

#include "core/scene/Easing.h"
#include "core/scene/Modifier.h"

class ModifierMove : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  ModifierMove(int32_t startWidth, int32_t startHeight, int32_t endWidth, int32_t endHeight,
               int32_t duration);
  ~ModifierMove() override;

  void Update(int32_t elapsed) override;

  void SetEasing(EaseFunction easing) { easing_ = easing; }
  void SetChangeWidth(bool change) { changeWidth_ = change; }
  void SetChangeHeight(bool change) { changeHeight_ = change; }

 private:
  int32_t startWidth_;
  int32_t startHeight_;
  int32_t endWidth_;
  int32_t endHeight_;
  float currentWidth_;
  float currentHeight_;
  bool changeWidth_ = true;
  bool changeHeight_ = true;
  bool done_ = false;
  int32_t elapsed_ = 0;
  int32_t duration_;
  EaseFunction easing_ = nullptr;
};
