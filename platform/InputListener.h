#pragma once
// What widgets, dialogs and scenes implement to be offered input on the game thread.
// Each handler answers whether it consumed the event; the defaults consume nothing.
// Coordinates are client-area pixels, keys the MK_ bits of the mouse message.

#include <cstdint>

class InputListener {
 public:
  explicit InputListener(bool enabled = true) : enabled_(enabled) {}
  virtual ~InputListener() = default;

  virtual bool OnKeyDown(uint32_t) { return false; }
  virtual bool OnKeyUp(uint32_t) { return false; }
  virtual bool OnChar(uint32_t) { return false; }
  virtual bool OnMouseMove(int32_t, int32_t, uint32_t) { return false; }
  virtual bool OnLeftDown(int32_t, int32_t, uint32_t, bool) { return false; }
  virtual bool OnLeftUp(int32_t, int32_t, uint32_t) { return false; }
  virtual bool OnMiddleDown(int32_t, int32_t, uint32_t, bool) { return false; }
  virtual bool OnMiddleUp(int32_t, int32_t, uint32_t) { return false; }
  virtual bool OnRightDown(int32_t, int32_t, uint32_t, bool) { return false; }
  virtual bool OnRightUp(int32_t, int32_t, uint32_t) { return false; }
  virtual void SetInputEnabled(bool enabled) { enabled_ = enabled; }
  virtual bool IsInputEnabled() const { return enabled_; }

 private:
  bool enabled_;
};
