#pragma once
// The canvas of 32-bit surfaces: the image and mask operations walk raw rows with the
// fast row kernels, two pixels per step with the pair rules, one lock of each surface per
// call.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageRows32.h"

class Canvas32 : public Canvas {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit Canvas32(Surface* surface);
  ~Canvas32() override;

  using Canvas::CopyChannel;
  using Canvas::DrawImage;
  using Canvas::FillMask;
  using Canvas::MaxChannel;
  using Canvas::MinChannel;
  using Canvas::SetChannelFromMask;

  void DrawImage(Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                 int32_t sh) override;
  void FillMask(ChannelMask* mask, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                int32_t sh) override;
  void CopyChannel(Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx, int32_t sy,
                   int32_t sw, int32_t sh) override;
  void SetChannelFromMask(ChannelMask* mask, int32_t channel, int32_t x, int32_t y, int32_t sx,
                          int32_t sy, int32_t sw, int32_t sh) override;
  void MinChannel(Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx, int32_t sy,
                  int32_t sw, int32_t sh) override;
  void MaxChannel(Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx, int32_t sy,
                  int32_t sw, int32_t sh) override;
  // A 32-bit image is its own display copy.
  void PrepareImage(Surface* image) override;

 private:
  void Channel(ChannelRule rule, Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx,
               int32_t sy, int32_t sw, int32_t sh);
};
