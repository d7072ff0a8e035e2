#pragma once
// Hides (mode 4), shows (mode 5) or toggles (any other mode) its target once.

#include <cstdint>

#include "core/scene/Modifier.h"

class ModifierVisibility : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int32_t kHide = 4;
  static constexpr int32_t kShow = 5;

  explicit ModifierVisibility(int32_t mode);
  ~ModifierVisibility() override;

  void Update(int32_t elapsed) override;

 private:
  int32_t mode_;
};
