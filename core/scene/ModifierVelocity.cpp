/*
 * Integrates velocity into position frame by frame, each axis by itself. Motion is summed up from
 * frame to frame rather than computed from a start time, so the exact floats must be kept between
 * updates; only the target sees rounded pixels.
 */
#include "core/scene/ModifierVelocity.h"

#include "core/scene/GameNode.h"
#include "core/scene/PixelRounding.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierVelocity, ModifierTween)

namespace {

// Milliseconds to 50-ms units.
constexpr float kPerMillisecond = 0.02f;

}  // namespace

ModifierVelocity::ModifierVelocity(int32_t startX, int32_t startY)
    : ModifierTween(startX, startY) {}

ModifierVelocity::~ModifierVelocity() = default;

float ModifierVelocity::Fly(float& velocity, float gravity, float friction, float position,
                            float k) {
  velocity += gravity * k;
  // Friction brings the velocity to rest but never reverses it.
  const float slowdown = friction * k;
  if (velocity > 0.0f) {
    velocity = velocity - slowdown < 0.0f ? 0.0f : velocity - slowdown;
  } else if (velocity < 0.0f) {
    velocity = velocity + slowdown > 0.0f ? 0.0f : velocity + slowdown;
  }
  return position + velocity * k;
}

void ModifierVelocity::Update(int32_t elapsed) {
  // The time is tested before the frame is added, so the frame that crosses the duration is still
  // flown in full and the next update finishes.
  if (duration_ >= 0) {
    if (elapsed_ >= duration_) {
      Finish();
      return;
    }
    elapsed_ = AddFrameTime(elapsed_, elapsed);
  }
  const float k = static_cast<float>(elapsed) * kPerMillisecond;
  GameNode* target = GetTarget();
  if (moveX_) {
    currentX_ = Fly(velocityX_, gravityX_, frictionX_, currentX_, k);
    if (target != nullptr) target->SetX(RoundToPixel(currentX_));
  }
  if (moveY_) {
    currentY_ = Fly(velocityY_, gravityY_, frictionY_, currentY_, k);
    if (target != nullptr) target->SetY(RoundToPixel(currentY_));
  }
}
