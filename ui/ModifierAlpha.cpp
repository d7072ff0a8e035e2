#include "ui/ModifierAlpha.h"

#include "core/scene/ModifierTween.h"
#include "core/scene/PixelRounding.h"
#include "ui/Sprite.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierAlpha, Modifier)

ModifierAlpha::ModifierAlpha(int32_t from, int32_t to, int32_t duration)
    : from_(from), to_(to), current_(static_cast<float>(from)), duration_(duration) {}

ModifierAlpha::~ModifierAlpha() = default;

void ModifierAlpha::Update(int32_t elapsed) {
  if (elapsed_ >= duration_) {
    current_ = static_cast<float>(to_);
    elapsed_ = duration_;
    Finish();
  } else {
    current_ =
        static_cast<float>(from_ + (static_cast<double>(to_) - from_) * elapsed_ / duration_);
  }
  if (Sprite* sprite = ObjectCast<Sprite>(GetTarget())) sprite->SetAlpha(TruncateToPixel(current_));
  elapsed_ = AddFrameTime(elapsed_, elapsed);
}
