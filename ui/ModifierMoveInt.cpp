#include "ui/ModifierMoveInt.h"

#include "core/scene/PixelRounding.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierMoveInt, ModifierTween)

ModifierMoveInt::ModifierMoveInt(int32_t startX, int32_t startY, int32_t endX, int32_t endY,
                                 int32_t duration, EaseFunction easing)
    : ModifierTween(startX, startY),
      endX_(endX),
      endY_(endY),
      duration_(duration),
      easing_(easing) {}

ModifierMoveInt::~ModifierMoveInt() = default;

void ModifierMoveInt::Update(int32_t elapsed) {
  if (duration_ <= 0) done_ = true;
  if (done_) {
    Finish();
    PlaceTarget(endX_, endY_);
    return;
  }
  float t = static_cast<float>(elapsed_) / static_cast<float>(duration_);
  if (easing_ != nullptr) t = easing_(t);
  currentX_ = static_cast<float>(startX_ + (static_cast<double>(endX_) - startX_) * t);
  currentY_ = static_cast<float>(startY_ + (static_cast<double>(endY_) - startY_) * t);
  PlaceTarget(TruncateToPixel(currentX_), TruncateToPixel(currentY_));
  elapsed_ = AddFrameTime(elapsed_, elapsed);
  if (elapsed_ >= duration_) {
    done_ = true;
    elapsed_ = duration_;
  }
}
