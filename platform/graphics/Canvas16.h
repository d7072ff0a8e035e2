#pragma once
// The canvas of 16-bit 5-6-5 surfaces with a separate alpha plane: the back buffer of a
// 16-bit display (which has no alpha plane) and canvases over 16-bit display copies.
// Images stay 32-bit; it draws them from their 16-bit display copy, which PrepareImage
// makes or refreshes. Channel 0 is the alpha plane. GetColor returns the colour that was
// set, so that code saving and restoring the colour gets it back; the loops draw with
// its packed copy.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageRows32.h"

class Surface16;

class Canvas16 : public Canvas {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit Canvas16(Surface* surface);
  ~Canvas16() override;

  using Canvas::CopyChannel;
  using Canvas::DrawImage;
  using Canvas::DrawLine;
  using Canvas::DrawLineSmooth;
  using Canvas::FillMask;
  using Canvas::FillRect;
  using Canvas::FillRectChannel;
  using Canvas::MaxChannel;
  using Canvas::MinChannel;
  using Canvas::SetChannelFromMask;
  using Canvas::SetLineChannel;

  void PlotPixel(int32_t x, int32_t y) override;
  void SetPixelChannel(int32_t channel, int32_t value, int32_t x, int32_t y) override;
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void SetLineChannel(int32_t channel, int32_t value, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2) override;
  void DrawLineSmooth(float x1, float y1, float x2, float y2) override;
  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void FillRectChannel(int32_t channel, int32_t value, int32_t x, int32_t y, int32_t w,
                       int32_t h) override;
  void DrawImage(Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                 int32_t sh) override;
  void DrawImageRotated(Surface* image, double angle, double scale, int32_t x, int32_t y,
                        int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t pivotX,
                        int32_t pivotY) override;
  // Nearest sampling, as DrawImageRotated.
  void DrawImageRotatedSmooth(Surface* image, double angle, double scale, int32_t x, int32_t y,
                              int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t pivotX,
                              int32_t pivotY) override;
  void DrawImageScaled(Surface* image, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx,
                       int32_t dy, int32_t dw, int32_t dh) override;
  // Nearest sampling, as DrawImageScaled: there is no bilinear form for 16-bit targets.
  void DrawImageScaledSmooth(Surface* image, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                             int32_t dx, int32_t dy, int32_t dw, int32_t dh) override;
  void CopyImage(Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                 int32_t sh) override;
  void FillMask(ChannelMask* mask, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                int32_t sh) override;
  // The channel operations act on the alpha planes whatever the channel number; the
  // source is the image's display copy.
  void CopyChannel(Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx, int32_t sy,
                   int32_t sw, int32_t sh) override;
  void SetChannelFromMask(ChannelMask* mask, int32_t channel, int32_t x, int32_t y, int32_t sx,
                          int32_t sy, int32_t sw, int32_t sh) override;
  void MinChannel(Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx, int32_t sy,
                  int32_t sw, int32_t sh) override;
  void MaxChannel(Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx, int32_t sy,
                  int32_t sw, int32_t sh) override;
  // A 32-bit image gets a 16-bit copy (colour and alpha plane), refreshed when the image
  // has changed; a 16-bit image is its own copy.
  void PrepareImage(Surface* image) override;
  void FillSpan(int32_t x1, int32_t x2, int32_t y) override;
  void SetColor(uint32_t colour) override;

  // The colour packed into the surface's 16-bit format, as the loops draw it.
  uint16_t GetPackedColor() const { return packed_; }

 private:
  // The image's prepared 16-bit copy, or null when it has none of the image's size.
  Surface16* PreparedCopy(Surface* image);
  Surface16* Target();
  void AlphaPlane(ChannelRule rule, Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy,
                  int32_t sw, int32_t sh);

  uint16_t packed_ = 0;
};
