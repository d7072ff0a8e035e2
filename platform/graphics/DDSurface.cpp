/*
 * Lets DirectDraw surfaces be used through the Surface interface. Wrap reads the size and pitch
 * and builds a wrapper, whose DirectDrawLink holds the COM reference. Pixels become reachable
 * through Lock, which stores the address DirectDraw returns, and each successful Lock needs a
 * matching Unlock.
 */
#include "platform/graphics/DDSurface.h"

#include <new>

ORBQUIZ_DEFINE_CLASS_RECORD(DDSurface16, Surface16)
ORBQUIZ_DEFINE_CLASS_RECORD(DDSurface32, Surface32)

DirectDrawLink::DirectDrawLink(IDirectDrawSurface7* surface) : surface_(surface) {
  // This reference is the link's own, paired with the Release in the destructor; the caller keeps
  // its own.
  if (surface_ != nullptr) surface_->AddRef();
}

DirectDrawLink::~DirectDrawLink() {
  if (surface_ != nullptr) surface_->Release();
}

bool DirectDrawLink::Lock(Surface* wrapper) {
  if (surface_ == nullptr) return false;
  // The rectangle comes from the wrapper's size, so width and height must be set before the first
  // lock.
  RECT whole{0, 0, wrapper->GetWidth(), wrapper->GetHeight()};
  if (FAILED(surface_->Lock(&whole, &description_, DDLOCK_WAIT))) return false;
  wrapper->SetPixels(description_.lpSurface);
  return true;
}

bool DirectDrawLink::Unlock() {
  return surface_ != nullptr && SUCCEEDED(surface_->Unlock(nullptr));
}

namespace {

template <class Wrapper>
Wrapper* Wrap(IDirectDrawSurface7* surface, const PixelFormat& format) {
  if (surface == nullptr) return nullptr;
  DDSURFACEDESC2 description;
  description.dwFlags = DDSD_PIXELFORMAT;
  if (FAILED(surface->GetSurfaceDesc(&description))) return nullptr;
  Wrapper* wrapper = new (std::nothrow) Wrapper(surface);
  if (wrapper == nullptr) return nullptr;
  wrapper->SetWidth(static_cast<int32_t>(description.dwWidth));
  wrapper->SetHeight(static_cast<int32_t>(description.dwHeight));
  wrapper->SetPitch(description.lPitch);
  // The format is the one the caller names; the surface's own pixel format is not compared with
  // it.
  wrapper->SetPixelFormat(format);
  wrapper->GetDescription().dwFlags = DDSD_PIXELFORMAT;
  // If this second read fails, the description already read above is used instead.
  if (FAILED(surface->GetSurfaceDesc(&wrapper->GetDescription()))) {
    wrapper->GetDescription() = description;
  }
  return wrapper;
}

}  // namespace

DDSurface16* WrapDirectDrawSurface16(IDirectDrawSurface7* surface) {
  return Wrap<DDSurface16>(surface, PixelFormat::Rgb565());
}

DDSurface32* WrapDirectDrawSurface32(IDirectDrawSurface7* surface) {
  return Wrap<DDSurface32>(surface, PixelFormat::Argb8888());
}
