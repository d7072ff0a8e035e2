#pragma once
// Base of the modifiers that move their target by a formula: each keeps the exact
// position as floats and hands the target whole pixels, only on the axes it moves.

#include <cstdint>

#include "core/object/Saturating.h"
#include "core/scene/Modifier.h"

// Adds a frame's milliseconds to an elapsed time, saturating instead of overflowing.
inline int32_t AddFrameTime(int32_t elapsed, int32_t frame) {
  return SaturatingAdd(elapsed, frame);
}

class ModifierTween : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  // The start (or centre) position; the exact position starts there too.
  ModifierTween(int32_t startX, int32_t startY);
  ~ModifierTween() override;

  void SetMoveX(bool move) { moveX_ = move; }
  void SetMoveY(bool move) { moveY_ = move; }
  bool GetMoveX() const { return moveX_; }
  bool GetMoveY() const { return moveY_; }
  bool IsDone() const { return done_; }
  int32_t GetStartX() const { return startX_; }
  int32_t GetStartY() const { return startY_; }
  float GetCurrentX() const { return currentX_; }
  float GetCurrentY() const { return currentY_; }

 protected:
  // Sets the target's x and y, each only when that axis moves; nothing without a target.
  void PlaceTarget(int32_t x, int32_t y);

  int32_t startX_;
  int32_t startY_;
  float currentX_;
  float currentY_;
  bool moveX_ = true;
  bool moveY_ = true;
  bool done_ = false;
};
