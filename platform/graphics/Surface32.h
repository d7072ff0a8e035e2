#pragma once
// A 32-bit surface of 0xAARRGGBB words. The memory form owns its pixels.

#include <memory>

#include "platform/graphics/Surface.h"

class Surface32 : public Surface {
  ORBQUIZ_CLASS_RECORD()
 public:
  Surface32();
  ~Surface32() override;

  size_t PixelIndex(int32_t x, int32_t y) const override {
    return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(GetPitch() / 4);
  }
  bool Lock() override { return true; }
  bool Unlock() override { return true; }
  Canvas* CreateCanvas() override;
  ImageChannel* CreateChannelView(int32_t channel) override;
  void FreePixels() override;

  // Gives the surface `count` cleared words of its own, starting on a cache line; false
  // when memory runs out.
  bool AllocatePixels(size_t count);

 private:
  // Frees by the way the pixels were allocated, which their size decides.
  struct PixelFree {
    PixelFree() : bytes(0) {}
    explicit PixelFree(size_t size) : bytes(size) {}
    void operator()(uint32_t* pixels) const;
    size_t bytes;
  };
  std::unique_ptr<uint32_t[], PixelFree> memory_;
};

// A new cleared 32-bit memory surface (format ARGB 8-8-8-8, pitch 4 x width) with no
// reference taken; null for a size outside 0 to kMaxSurfaceSide or when memory runs out.
Surface32* CreateSurface32(int32_t width, int32_t height);
// A new memory surface with a copy of a 32-bit source's pixels, frame count and
// uses-alpha flag; null when the source is not 32-bit or cannot be locked.
Surface32* CopySurface32(Surface* source);
