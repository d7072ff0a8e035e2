#pragma once
// Holds a surface locked for one drawing call and reaches its 32-bit pixels.

#include <cstddef>
#include <cstdint>

#include "platform/graphics/Rect.h"
#include "platform/graphics/Surface.h"

class SurfaceLock {
 public:
  // Locks `surface`; `locked()` is false when the lock failed or there are no pixels.
  explicit SurfaceLock(Surface* surface)
      : surface_(surface), locked_(surface != nullptr && surface->Lock()) {
    if (locked_ && surface_->GetPixels() == nullptr) {
      surface_->Unlock();
      locked_ = false;
    }
  }
  ~SurfaceLock() {
    if (locked_) surface_->Unlock();
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

  bool locked() const { return locked_; }

 private:
  Surface* surface_;
  bool locked_;
};

// The whole surface as a rectangle.
inline Rect SurfaceRect(Surface* surface) {
  return Rect{0, 0, surface->GetWidth(), surface->GetHeight()};
}

// The 32-bit pixel (x, y) of a locked surface.
inline uint32_t* Pixel32(Surface* surface, int32_t x, int32_t y) {
  return static_cast<uint32_t*>(surface->GetPixels()) + surface->PixelIndex(x, y);
}

// The same column one row further down.
inline uint32_t* NextRow(uint32_t* pixel, int32_t pitch) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixel) + pitch);
}
inline const uint32_t* NextRow(const uint32_t* pixel, int32_t pitch) {
  return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixel) + pitch);
}

// Whether the surface holds 32-bit pixels the loops may address.
inline bool Is32Bit(Surface* surface) {
  return surface != nullptr && surface->BytesPerPixel() == 4;
}
