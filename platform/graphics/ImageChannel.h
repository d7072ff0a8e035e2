#pragma once
// A view of one 8-bit channel (0 alpha, 1 red, 2 green, 3 blue) of a 32-bit surface,
// over a view rectangle that starts as the whole surface. It holds a reference to the
// surface. The view rectangle limits only Fill and FillRect; the other operations take
// surface coordinates and skip every position outside either surface. Each operation
// locks the surfaces once around its work.

#include <cstdint>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "platform/graphics/Surface.h"

class ImageChannel : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  ImageChannel(Surface* surface, int32_t channel);
  ~ImageChannel() override;

  // The channel set to the value over the view rectangle.
  virtual void Fill(int32_t value);
  // The byte's low 8 bits replace the channel of pixel (x, y); another channel number
  // leaves the pixel as it was.
  virtual void SetValue(int32_t x, int32_t y, int32_t value);
  // The channel of pixel (x, y); 0 for another channel number or outside the surface.
  virtual int32_t GetValue(int32_t x, int32_t y);
  // The channel set to the value over the rectangle cut to the view rectangle.
  virtual void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t value);
  // The other view's rectangle (sx, sy, w, h) written here with its corner at (dx, dy).
  virtual void CopyFrom(ImageChannel* other, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                        int32_t w, int32_t h);
  virtual void CopyAllFrom(ImageChannel* other, int32_t dx, int32_t dy);
  // As CopyFrom, each position taking the larger of its own value and the other's.
  virtual void MaxFrom(ImageChannel* other, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                       int32_t w, int32_t h);
  virtual void MaxAllFrom(ImageChannel* other, int32_t dx, int32_t dy);

  Surface* GetSurface() const { return surface_.get(); }
  int32_t GetChannel() const { return channel_; }

 private:
  // Runs combine(own value, other's value) -> value over the rectangle.
  template <class Combine>
  void Transfer(ImageChannel* other, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w,
                int32_t h, Combine combine);

  Ref<Surface> surface_;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t channel_;
};
