#include "ui/ModifierMove.h"

#include "core/scene/ModifierTween.h"
#include "core/scene/PixelRounding.h"
#include "ui/Sprite.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierMove, Modifier)

ModifierMove::ModifierMove(int32_t startWidth, int32_t startHeight, int32_t endWidth,
                           int32_t endHeight, int32_t duration)
    : startWidth_(startWidth),
      startHeight_(startHeight),
      endWidth_(endWidth),
      endHeight_(endHeight),
      currentWidth_(static_cast<float>(startWidth)),
      currentHeight_(static_cast<float>(startHeight)),
      done_(duration <= 0),
      duration_(duration) {}

ModifierMove::~ModifierMove() = default;

void ModifierMove::Update(int32_t elapsed) {
  Sprite* sprite = ObjectCast<Sprite>(GetTarget());
  if (sprite == nullptr || done_) {
    Finish();
    if (sprite == nullptr) return;
    if (changeWidth_) sprite->SetCropWidth(endWidth_);
    if (changeHeight_) sprite->SetCropHeight(endHeight_);
    const std::optional<Rect>& crop = sprite->GetCropRect();
    if (crop && crop->width == sprite->GetWidth() && crop->height == sprite->GetHeight()) {
      sprite->RemoveCropRect();
      sprite->SetDirty(true);
    }
    return;
  }
  float t = static_cast<float>(elapsed_) / static_cast<float>(duration_);
  if (easing_ != nullptr) t = easing_(t);
  currentWidth_ =
      static_cast<float>(startWidth_ + (static_cast<double>(endWidth_) - startWidth_) * t);
  currentHeight_ =
      static_cast<float>(startHeight_ + (static_cast<double>(endHeight_) - startHeight_) * t);
  if (changeWidth_) sprite->SetCropWidth(RoundToPixel(currentWidth_));
  if (changeHeight_) sprite->SetCropHeight(RoundToPixel(currentHeight_));
  elapsed_ = AddFrameTime(elapsed_, elapsed);
  if (elapsed_ >= duration_) {
    done_ = true;
    elapsed_ = duration_;
  }
}
