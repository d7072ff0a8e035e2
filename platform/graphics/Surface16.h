#pragma once
// A 16-bit surface of 5-6-5 words with a separate alpha plane of one byte per pixel
// (rows as long as the width). The memory form owns both.

#include <memory>

#include "platform/graphics/Surface.h"

class Surface16 : public Surface {
  ORBQUIZ_CLASS_RECORD()
 public:
  Surface16();
  ~Surface16() override;

  size_t PixelIndex(int32_t x, int32_t y) const override {
    return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(GetPitch() / 2);
  }
  bool Lock() override { return true; }
  bool Unlock() override { return true; }
  Canvas* CreateCanvas() override;
  ImageChannel* CreateChannelView(int32_t) override { return nullptr; }
  void FreePixels() override;

  // The alpha plane; null for a surface without one (the display's).
  uint8_t* GetAlphaPlane() const { return alphaPlane_.get(); }
  // Gives the surface `count` cleared words and alpha bytes; false when memory runs out.
  bool AllocatePixels(size_t count);

 private:
  std::unique_ptr<uint16_t[]> memory_;
  std::unique_ptr<uint8_t[]> alphaPlane_;
};

// A new cleared 16-bit memory surface (format RGB 5-6-5, pitch 2 x width, alpha plane)
// with no reference taken; null for a size outside 0 to kMaxSurfaceSide or when memory
// runs out.
Surface16* CreateSurface16(int32_t width, int32_t height);
// A new 16-bit memory surface of a 32-bit source's size: colours packed into 5-6-5,
// alpha bytes into the alpha plane, frame count and uses-alpha flag copied. Null when
// the source is not 32-bit or cannot be locked.
Surface16* ConvertSurface32To16(Surface* source);
// The same conversion into an existing 16-bit memory surface of the source's size;
// nothing happens when the sizes or formats do not fit.
void RefreshSurface16(Surface16* target, Surface* source);
