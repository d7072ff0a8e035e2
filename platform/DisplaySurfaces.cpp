/*
 * Chooses between a factory set from outside and a built-in one that forwards to the graphics
 * wrappers. The choice is made afresh on each call of TheDisplaySurfaceFactory, so a replacement
 * affects later calls only.
 */
#include "platform/DisplaySurfaces.h"

#include <atomic>

#include "os/ddraw/DirectDrawSurface.h"
#include "platform/graphics/DDSurface.h"

namespace {

class BuiltInFactory final : public DisplaySurfaceFactory {
 public:
  DisplaySurface* WrapSurface16(IDirectDrawSurface7* surface) override {
    return surface != nullptr ? WrapDirectDrawSurface16(surface) : nullptr;
  }
  DisplaySurface* WrapSurface32(IDirectDrawSurface7* surface) override {
    return surface != nullptr ? WrapDirectDrawSurface32(surface) : nullptr;
  }
  // The surface picks its own canvas type; a null surface, as from a failed wrap, gives a null
  // canvas.
  DisplayCanvas* CreateCanvas(DisplaySurface* surface) override {
    return surface != nullptr ? surface->CreateCanvas() : nullptr;
  }
};

std::atomic<DisplaySurfaceFactory*> g_factory{nullptr};

}  // namespace

// Only the pointer is kept, so the factory must outlive its registration.
void SetDisplaySurfaceFactory(DisplaySurfaceFactory* factory) { g_factory.store(factory); }

DisplaySurfaceFactory& BuiltInDisplaySurfaceFactory() {
  static BuiltInFactory builtIn;
  return builtIn;
}

DisplaySurfaceFactory& TheDisplaySurfaceFactory() {
  DisplaySurfaceFactory* factory = g_factory.load();
  return factory != nullptr ? *factory : BuiltInDisplaySurfaceFactory();
}
