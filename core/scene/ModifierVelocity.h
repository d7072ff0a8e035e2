#pragma once
// Free flight: the target moves with a velocity that gravity changes and friction slows
// towards rest, endlessly or for a duration. Velocities are in pixels per 50 ms, gravity
// and friction in pixels per 50 ms per 50 ms.

#include <cstdint>

#include "core/scene/ModifierTween.h"

class ModifierVelocity : public ModifierTween {
  ORBQUIZ_CLASS_RECORD()
 public:
  // From the start position, at rest, without end.
  ModifierVelocity(int32_t startX, int32_t startY);
  ~ModifierVelocity() override;

  void Update(int32_t elapsed) override;

  void SetVelocity(float x, float y) {
    velocityX_ = x;
    velocityY_ = y;
  }
  void SetGravity(float x, float y) {
    gravityX_ = x;
    gravityY_ = y;
  }
  void SetFriction(float x, float y) {
    frictionX_ = x;
    frictionY_ = y;
  }
  // Milliseconds; -1 (any negative value) flies for ever.
  void SetDuration(int32_t duration) { duration_ = duration; }
  float GetVelocityX() const { return velocityX_; }
  float GetVelocityY() const { return velocityY_; }

 private:
  // One axis for one frame of `k` 50-ms units; answers the new exact coordinate.
  static float Fly(float& velocity, float gravity, float friction, float position, float k);

  int32_t duration_ = -1;
  int32_t elapsed_ = 0;
  float gravityX_ = 0.0f;
  float gravityY_ = 0.0f;
  float frictionX_ = 0.0f;
  float frictionY_ = 0.0f;
  float velocityX_ = 0.0f;
  float velocityY_ = 0.0f;
};
