#pragma once
// How the display wraps its DirectDraw surfaces and makes the canvas over the back
// surface. The wrappers and canvases belong to the graphics folder; the display reaches
// them only through this factory, which tests replace to reach the display's failure
// paths.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h"

class IDirectDrawSurface7;

// The wrapper and canvas types as the display holds them.
using DisplaySurface = Surface;
using DisplayCanvas = Canvas;

class DisplaySurfaceFactory {
 public:
  // A new wrapper (no reference taken yet) of a 16-bit 5-6-5 or a 32-bit surface, or
  // null when the surface cannot be wrapped.
  virtual DisplaySurface* WrapSurface16(IDirectDrawSurface7* surface) = 0;
  virtual DisplaySurface* WrapSurface32(IDirectDrawSurface7* surface) = 0;
  // A new canvas (no reference taken yet) drawing onto the wrapper, or null.
  virtual DisplayCanvas* CreateCanvas(DisplaySurface* surface) = 0;

 protected:
  ~DisplaySurfaceFactory() = default;
};

// Not counted; null restores the built-in factory.
void SetDisplaySurfaceFactory(DisplaySurfaceFactory* factory);
DisplaySurfaceFactory& TheDisplaySurfaceFactory();
// The factory the display uses unless another is set: the graphics folder's wrappers.
DisplaySurfaceFactory& BuiltInDisplaySurfaceFactory();
