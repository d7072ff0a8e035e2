#include "ui/ModifierFrame.h"

#include <algorithm>

#include "core/scene/ModifierTween.h"
#include "ui/Sprite.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierFrame, Modifier)

ModifierFrame::ModifierFrame(int32_t loopCount, int32_t frameTime)
    : loopCount_(loopCount), frameTime_(std::max(1, frameTime)) {}

ModifierFrame::ModifierFrame(PropertyNode* node)
    : ModifierFrame(
          node != nullptr ? node->GetInt("loopcount", -1) : -1,
          node != nullptr ? node->GetInt("frametime", kDefaultFrameTime) : kDefaultFrameTime) {}

ModifierFrame::~ModifierFrame() = default;

Object* ModifierFrame::Create(PropertyNode* node) { return new ModifierFrame(node); }

void ModifierFrame::Update(int32_t elapsed) {
  auto* sprite = ObjectCast<Sprite>(GetTarget());
  if (sprite == nullptr) {
    Finish();
    return;
  }
  while (accumulated_ >= frameTime_ && !IsFinished()) {
    if (atEnd_ && (loopCount_ == 0 || sprite->GetWrapStyle() == Sprite::kWrapOnce)) {
      Finish();
      continue;
    }
    accumulated_ -= frameTime_;
    sprite->NextFrame();
    if (loopCount_ < 0 && sprite->GetWrapStyle() != Sprite::kWrapOnce) continue;
    const int32_t last = sprite->GetFrameCount() - 1;
    atEnd_ = sprite->IsReverse() ? sprite->GetFrame() == 0 : sprite->GetFrame() == last;
    if (atEnd_ && loopCount_ != 0) loopCount_ = std::max(loopCount_ - 1, -1);
  }
  accumulated_ = AddFrameTime(accumulated_, std::max(0, elapsed));
}
