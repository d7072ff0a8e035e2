#pragma once
// A view of one 8-bit channel (0 alpha, 1 red, 2 green, 3 blue) of a 32-bit surface,
// over a view rectangle that starts as the whole surface. It holds a reference to the
// surface.

#include <cstdint>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "platform/graphics/Surface.h"

class ImageChannel : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  ImageChannel(Surface* surface, int32_t channel);
  ~ImageChannel() override;

  Surface* GetSurface() const { return surface_.get(); }
  int32_t GetChannel() const { return channel_; }

 private:
  Ref<Surface> surface_;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t channel_;
};
