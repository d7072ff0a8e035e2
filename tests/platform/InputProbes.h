#pragma once
// An input listener that records what it is offered and consumes what it is told to.

#include <functional>
#include <string>
#include <vector>

#include "os/user32/Messages.h"
#include "platform/InputListener.h"

class RecordingInput : public InputListener {
 public:
  explicit RecordingInput(std::string name, std::vector<std::string>* log, bool consumes = false)
      : name_(std::move(name)), log_(log), consumes_(consumes) {}

  bool OnKeyDown(uint32_t key) override { return Note("keydown " + std::to_string(key)); }
  bool OnKeyUp(uint32_t key) override { return Note("keyup " + std::to_string(key)); }
  bool OnChar(uint32_t c) override { return Note("char " + std::to_string(c)); }
  bool OnMouseMove(int32_t x, int32_t y, uint32_t keys) override {
    return Note("move " + Point(x, y) + " " + std::to_string(keys));
  }
  bool OnLeftDown(int32_t x, int32_t y, uint32_t, bool twice) override {
    return Note(std::string(twice ? "leftdouble " : "leftdown ") + Point(x, y));
  }
  bool OnLeftUp(int32_t x, int32_t y, uint32_t) override { return Note("leftup " + Point(x, y)); }
  bool OnRightDown(int32_t x, int32_t y, uint32_t, bool twice) override {
    return Note(std::string(twice ? "rightdouble " : "rightdown ") + Point(x, y));
  }
  bool OnRightUp(int32_t x, int32_t y, uint32_t) override { return Note("rightup " + Point(x, y)); }
  bool OnMiddleDown(int32_t x, int32_t y, uint32_t, bool twice) override {
    return Note(std::string(twice ? "middledouble " : "middledown ") + Point(x, y));
  }
  bool OnMiddleUp(int32_t x, int32_t y, uint32_t) override {
    return Note("middleup " + Point(x, y));
  }

  std::function<void()> onEvent;

 private:
  static std::string Point(int32_t x, int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
  }
  bool Note(const std::string& what) {
    if (log_ != nullptr) log_->push_back(name_ + ":" + what);
    if (onEvent) onEvent();
    return consumes_;
  }

  std::string name_;
  std::vector<std::string>* log_;
  bool consumes_;
};

// lParam of a mouse message at client (x, y).
inline LPARAM MousePoint(int32_t x, int32_t y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                             static_cast<uint16_t>(x));
}
