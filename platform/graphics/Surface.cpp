/*
 * Keeps the reference count of a surface's display copy right, and bounds surface sizes.
 */
#include "platform/graphics/Surface.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Surface, Object)

Surface::Surface() : displayCopy_(this) {}

Surface::~Surface() {
  if (displayCopy_ != this) displayCopy_->Release();
}

void Surface::SetDisplayCopy(Surface* copy) {
  if (copy == nullptr) copy = this;
  // The new copy is counted before the old one is released, so setting the same copy again cannot
  // destroy it.
  if (copy != this) copy->AddRef();
  Surface* old = displayCopy_;
  displayCopy_ = copy;
  if (old != this) old->Release();
}

bool IsAllowedSurfaceSize(int32_t width, int32_t height) {
  return width >= 0 && height >= 0 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide;
}
