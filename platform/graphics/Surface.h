#pragma once
// A rectangle of pixels in one of the two native formats (16-bit 5-6-5 with a separate
// alpha plane, or 32-bit 0xAARRGGBB), in memory or in a DirectDraw surface. Every
// surface makes the canvas of its own format and carries a display copy: the surface in
// the display's format that canvases draw from (itself until a canvas of another format
// replaces it).

#include <cstddef>
#include <cstdint>

#include "core/object/Object.h"
#include "platform/graphics/PixelFormat.h"

class Canvas;
class ImageChannel;

class Surface : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  Surface();
  ~Surface() override;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  virtual int32_t GetWidth() const { return width_; }
  virtual void SetWidth(int32_t width) { width_ = width; }
  virtual int32_t GetHeight() const { return height_; }
  virtual void SetHeight(int32_t height) { height_ = height; }
  virtual int32_t GetPitch() const { return pitch_; }
  virtual void SetPitch(int32_t pitch) { pitch_ = pitch; }
  // The element index of pixel (x, y) in the pixel memory (x, y not negative).
  virtual size_t PixelIndex(int32_t x, int32_t y) const = 0;
  virtual PixelFormat& GetPixelFormat() { return format_; }
  virtual void SetPixelFormat(const PixelFormat& format) { format_ = format; }
  // False when the pixels cannot be reached; the pixels pointer is then left as it was.
  virtual bool Lock() = 0;
  virtual bool Unlock() = 0;
  virtual void* GetPixels() const { return pixels_; }
  virtual void SetPixels(void* pixels) { pixels_ = pixels; }
  // A new canvas of the surface's format, with no reference taken.
  virtual Canvas* CreateCanvas() = 0;
  // A new view of one channel, with no reference taken, or null when the format has none.
  virtual ImageChannel* CreateChannelView(int32_t channel) = 0;
  virtual void FreePixels() = 0;

  // The display copy is this surface itself (not counted) or another surface (counted).
  Surface* GetDisplayCopy() const { return displayCopy_; }
  void SetDisplayCopy(Surface* copy);
  bool IsChanged() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }
  bool UsesAlpha() const { return usesAlpha_; }
  void SetUsesAlpha(bool usesAlpha) { usesAlpha_ = usesAlpha; }
  int32_t GetFrameCount() const { return frameCount_; }
  void SetFrameCount(int32_t frameCount) { frameCount_ = frameCount; }

  // Bytes per pixel of the pixel format: 4 for the 32-bit formats, 2 for 5-6-5.
  int32_t BytesPerPixel() { return GetPixelFormat().type; }

 private:
  Surface* displayCopy_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  PixelFormat format_;
  int32_t pitch_ = 0;
  bool changed_ = false;
  bool usesAlpha_ = true;
  int32_t frameCount_ = 1;
  void* pixels_ = nullptr;
};

// The largest width or height a memory surface may have; larger sizes (from a corrupt
// image header, say) make no surface.
constexpr int32_t kMaxSurfaceSide = 16384;
// Whether a memory surface of this size may be made.
bool IsAllowedSurfaceSize(int32_t width, int32_t height);
