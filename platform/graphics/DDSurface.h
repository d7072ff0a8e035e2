#pragma once
// The display's DirectDraw surfaces as Surfaces: the pixels are the DirectDraw surface's
// memory, reached through its lock. The wrapper holds one reference to the DirectDraw
// surface and the description read when it was wrapped; the pitch stays the one read then.

#include "os/ddraw/DirectDrawSurface.h"
#include "platform/graphics/Surface16.h"
#include "platform/graphics/Surface32.h"

// What both wrappers hold of the DirectDraw surface, and their lock.
class DirectDrawLink {
 public:
  explicit DirectDrawLink(IDirectDrawSurface7* surface);
  ~DirectDrawLink();
  DirectDrawLink(const DirectDrawLink&) = delete;
  DirectDrawLink& operator=(const DirectDrawLink&) = delete;

  // The whole surface locked with DDLOCK_WAIT; the wrapper's pixels pointer is set only
  // when the lock succeeds.
  bool Lock(Surface* wrapper);
  bool Unlock();
  IDirectDrawSurface7* GetDirectDrawSurface() const { return surface_; }
  DDSURFACEDESC2& GetDescription() { return description_; }

 private:
  IDirectDrawSurface7* surface_;
  DDSURFACEDESC2 description_;
};

class DDSurface16 : public Surface16, public DirectDrawLink {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit DDSurface16(IDirectDrawSurface7* surface) : DirectDrawLink(surface) {}
  ~DDSurface16() override { SetPixels(nullptr); }

  bool Lock() override { return DirectDrawLink::Lock(this); }
  bool Unlock() override { return DirectDrawLink::Unlock(); }
  // The memory belongs to DirectDraw: nothing to free.
  void FreePixels() override {}
};

class DDSurface32 : public Surface32, public DirectDrawLink {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit DDSurface32(IDirectDrawSurface7* surface) : DirectDrawLink(surface) {}
  ~DDSurface32() override { SetPixels(nullptr); }

  bool Lock() override { return DirectDrawLink::Lock(this); }
  bool Unlock() override { return DirectDrawLink::Unlock(); }
  void FreePixels() override {}
};

// A new wrapper (format RGB 5-6-5, or ARGB 8-8-8-8) of the DirectDraw surface with its
// description's width, height and pitch, holding a reference to it; no reference to the
// wrapper is taken. Null when the description cannot be read.
DDSurface16* WrapDirectDrawSurface16(IDirectDrawSurface7* surface);
DDSurface32* WrapDirectDrawSurface32(IDirectDrawSurface7* surface);
