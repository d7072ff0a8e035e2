/*
 * Moves the target by feeding the elapsed share of the duration through a curve that falls just
 * short of 1. The update that uses up the duration only sets done_; the next one places the exact
 * end point and finishes.
 */
#include "core/scene/ModifierEaseMove.h"

#include "core/scene/PixelRounding.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierEaseMove, ModifierTween)

ModifierEaseMove::ModifierEaseMove(int32_t startX, int32_t startY, int32_t endX, int32_t endY,
                                   int32_t duration)
    : ModifierTween(startX, startY), endX_(endX), endY_(endY), duration_(duration) {}

ModifierEaseMove::~ModifierEaseMove() = default;

double ModifierEaseMove::Curve(float t) { return 1.205f - 1.0 / (t * 4.0f + 0.83f); }

void ModifierEaseMove::Update(int32_t elapsed) {
  // A duration of 0 must end here, before the division by it.
  if (duration_ == 0) done_ = true;
  if (done_) {
    Finish();
    PlaceTarget(endX_, endY_);
    return;
  }
  const double e = Curve(static_cast<float>(elapsed_) / static_cast<float>(duration_));
  // The difference is taken in double, so far-apart end points can't overflow an int. From 0 to
  // 100 at half time the curve gives about 0.852, which places the target at 85.
  currentX_ = static_cast<float>(startX_ + (static_cast<double>(endX_) - startX_) * e);
  currentY_ = static_cast<float>(startY_ + (static_cast<double>(endY_) - startY_) * e);
  PlaceTarget(TruncateToPixel(currentX_), TruncateToPixel(currentY_));
  elapsed_ = AddFrameTime(elapsed_, elapsed);
  if (elapsed_ >= duration_) {
    done_ = true;
    elapsed_ = duration_;
  }
}
