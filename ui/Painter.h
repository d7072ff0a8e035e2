#pragma once
// Paints a dialog's frame into the dialog's background surface and tells the dialog
// which sizes the frame fits.

#include <cstdint>

#include "core/object/Object.h"

class Canvas;

class Painter : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  Painter() = default;
  ~Painter() override;

  // Paints the frame over the canvas's whole surface; clears the needs-paint flag.
  virtual void Paint(Canvas* canvas) = 0;
  // The size to use for a requested size: at least the request.
  virtual int32_t FitWidth(int32_t width) = 0;
  virtual int32_t FitHeight(int32_t height) = 0;

  bool NeedsPaint() const { return needsPaint_; }
  void SetNeedsPaint(bool needsPaint) { needsPaint_ = needsPaint; }

 private:
  bool needsPaint_ = true;
};
