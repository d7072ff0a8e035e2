#pragma once
// A DirectDraw surface of the stand-in: a block of ordinary memory in a packed 16- or
// 32-bit format that stays valid for the surface's whole life, so a pointer taken under
// a lock never dangles while the surface exists. Counted like a COM object.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "os/ddraw/DirectDrawTypes.h"

class IDirectDrawClipper;

class IDirectDrawSurface7 {
 public:
  // A surface of `width` x `height` pixels at `bitsPerPixel` (16 or 32), cleared to 0.
  IDirectDrawSurface7(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t caps);
  virtual ~IDirectDrawSurface7();
  IDirectDrawSurface7(const IDirectDrawSurface7&) = delete;
  IDirectDrawSurface7& operator=(const IDirectDrawSurface7&) = delete;

  uint32_t AddRef();
  uint32_t Release();

  // Fills width, height, pitch, caps and pixel format.
  HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
  // Fills the description as GetSurfaceDesc does plus the pixel pointer of `rect`'s top
  // left corner (the whole surface when null). Locks nest; each needs its Unlock. Both are
  // cheap (no mutex, nothing logged): drawing locks once per pixel.
  HRESULT Lock(const RECT* rect, DDSURFACEDESC2* desc, uint32_t flags);
  HRESULT Unlock(const RECT* rect);
  // Copies `source`'s `sourceRect` into `destRect` of this surface, scaling by nearest
  // neighbour where the sizes differ; both rectangles are clipped to their surfaces.
  // Null rectangles mean the whole surface. Formats must match.
  virtual HRESULT Blt(const RECT* destRect, IDirectDrawSurface7* source, const RECT* sourceRect,
                      uint32_t flags);
  HRESULT Restore();
  HRESULT SetClipper(IDirectDrawClipper* clipper);
  // DDERR_SURFACELOST after MarkLost until Restore.
  HRESULT IsLost() const;

  // For the display stand-in and the tests.
  void MarkLost() { lost_ = true; }
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  int32_t Pitch() const { return pitch_; }
  uint32_t BitsPerPixel() const { return bitsPerPixel_; }
  uint32_t Caps() const { return caps_; }
  uint8_t* Memory() { return memory_.data(); }
  int LockDepth() const { return lockDepth_.load(); }
  IDirectDrawClipper* Clipper() const { return clipper_; }

 private:
  void Describe(DDSURFACEDESC2* desc) const;

  std::atomic<uint32_t> count_{1};
  uint32_t width_;
  uint32_t height_;
  uint32_t bitsPerPixel_;
  uint32_t caps_;
  int32_t pitch_;
  std::vector<uint8_t> memory_;
  std::atomic<int> lockDepth_{0};
  bool lost_ = false;
  IDirectDrawClipper* clipper_ = nullptr;
};
