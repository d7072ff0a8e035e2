#include "platform/DisplaySurfaces.h"

#include <atomic>

#include "os/ddraw/DirectDrawSurface.h"

namespace {

// Holds the DirectDraw surface it stands for, so the surface lives as long as its
// wrapper, as the graphics wrappers keep theirs.
class HeldSurface final : public Object {
 public:
  explicit HeldSurface(IDirectDrawSurface7* surface) : surface_(surface) { surface_->AddRef(); }
  ~HeldSurface() override { surface_->Release(); }

 private:
  IDirectDrawSurface7* surface_;
};

class BuiltInFactory final : public DisplaySurfaceFactory {
 public:
  DisplaySurface* WrapSurface16(IDirectDrawSurface7* surface) override { return Hold(surface); }
  DisplaySurface* WrapSurface32(IDirectDrawSurface7* surface) override { return Hold(surface); }
  DisplayCanvas* CreateCanvas(DisplaySurface* surface) override {
    return surface != nullptr ? new Object : nullptr;
  }

 private:
  static DisplaySurface* Hold(IDirectDrawSurface7* surface) {
    return surface != nullptr ? new HeldSurface(surface) : nullptr;
  }
};

std::atomic<DisplaySurfaceFactory*> g_factory{nullptr};

}  // namespace

void SetDisplaySurfaceFactory(DisplaySurfaceFactory* factory) { g_factory.store(factory); }

DisplaySurfaceFactory& BuiltInDisplaySurfaceFactory() {
  static BuiltInFactory builtIn;
  return builtIn;
}

DisplaySurfaceFactory& TheDisplaySurfaceFactory() {
  DisplaySurfaceFactory* factory = g_factory.load();
  return factory != nullptr ? *factory : BuiltInDisplaySurfaceFactory();
}
