#pragma once
// Fades its sprite's alpha from one value to another over a duration; the end value
// comes on the update after the duration has passed (at once for a duration of 0).

#include <cstdint>

#include "core/scene/Modifier.h"

class ModifierAlpha : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  ModifierAlpha(int32_t from, int32_t to, int32_t duration);
  ~ModifierAlpha() override;

  void Update(int32_t elapsed) override;

  float GetCurrent() const { return current_; }

 private:
  int32_t from_;
  int32_t to_;
  float current_;
  int32_t duration_;
  int32_t elapsed_ = 0;
};
