#pragma once
// Stand-ins for the painters and widgets that later toolkit classes provide: a painter
// that fills the dialog with a colour inside a border, and a button that is pressed by
// a left press on it and fires its call-back when released on it. The toolkit tests and
// the test game library share them.

#include <cstdint>

#include "core/properties/ObjectFactory.h"
#include "platform/InputListener.h"
#include "platform/InputListenerGroup.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface.h"
#include "ui/BindableWidget.h"
#include "ui/Painter.h"
#include "ui/Sprite.h"

class TestPainter : public Painter {
 public:
  explicit TestPainter(PropertyNode* node)
      : fill_(static_cast<uint32_t>(node->GetInt("fill", 0xFF808080))),
        border_(static_cast<uint32_t>(node->GetInt("border", 0xFF000000))),
        unit_(node->GetInt("unit", 1)) {}
  static Object* Create(PropertyNode* node) { return new TestPainter(node); }

  void Paint(Canvas* canvas) override {
    ++paints;
    canvas->SetColor(border_);
    canvas->Clear();
    canvas->SetColor(fill_);
    const int32_t width = canvas->GetSurface()->GetWidth();
    const int32_t height = canvas->GetSurface()->GetHeight();
    canvas->FillRect(2, 2, width - 4, height - 4);
    // Opaque everywhere: the fills leave the alpha channel alone.
    canvas->FillRectChannel(0, 255, 0, 0, width, height);
    SetNeedsPaint(false);
  }
  // Whole units, so that tests see the fitting.
  int32_t FitWidth(int32_t width) override { return Fit(width); }
  int32_t FitHeight(int32_t height) override { return Fit(height); }

  int paints = 0;

 private:
  int32_t Fit(int32_t size) const { return unit_ > 1 ? (size + unit_ - 1) / unit_ * unit_ : size; }

  uint32_t fill_;
  uint32_t border_;
  int32_t unit_;
};

class TestButton : public Sprite, public InputListener, public BindableWidget {
 public:
  explicit TestButton(PropertyNode* node)
      : Sprite(node),
        colour_(static_cast<uint32_t>(node->GetInt("color", static_cast<int32_t>(0xFF00A000)))) {}
  static Object* Create(PropertyNode* node) { return new TestButton(node); }

  void Draw(Canvas* canvas) override {
    canvas->SetColor(clicks > 0 ? 0xFFE0E000u : colour_);
    canvas->FillRect(GetX() - AnchorPixelX(), GetY() - AnchorPixelY(), GetWidth(), GetHeight());
    SetDirty(false);
  }
  bool OnLeftDown(int32_t x, int32_t y, uint32_t, bool) override {
    pressed_ = HitTest(x, y);
    return pressed_;
  }
  bool OnLeftUp(int32_t x, int32_t y, uint32_t) override {
    if (!pressed_) return false;
    pressed_ = false;
    if (!HitTest(x, y)) return true;
    ++clicks;
    SetDirty(true);
    callback_.Invoke(this);
    return true;
  }
  void SetWidgetCallback(CallbackFunction function, void* context) override {
    callback_.SetCallback(function, context);
  }
  void JoinGroup(InputListenerGroup& group) override { group.Add(this, false); }

  int clicks = 0;

 private:
  uint32_t colour_;
  bool pressed_ = false;
  Callback callback_;
};

inline void RegisterTestWidgets() {
  RegisterFactoryClass("TestPainter", &TestPainter::Create);
  RegisterFactoryClass("TestButton", &TestButton::Create);
}
