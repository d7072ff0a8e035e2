#pragma once
// Turns pointer, button and key actions into the window messages the game handles and
// hands them to its message export, keeping the button and modifier state that the
// messages carry.

#include <cstdint>
#include <string>

#include "os/user32/Messages.h"
#include "platform/HostInterface.h"

// The virtual key of a script key name ("a", "7", "enter", "arrow-up", "f5", ...); 0 when
// unknown.
WPARAM VirtualKeyOfName(const std::string& name);

class GameInput {
 public:
  GameInput(ProcessOlvexMsgFunction process, HWND window) : process_(process), window_(window) {}

  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
  // x and y in the window's client area.
  void Move(int32_t x, int32_t y);
  // button: 0 left, 1 right, 2 middle.
  void Button(int button, bool down, bool doubleClick = false);
  void Key(WPARAM virtualKey, bool down, bool repeat = false);
  // A character as TranslateMessage would send it: a UTF-16 unit, two for characters
  // beyond the first plane.
  void Char(uint32_t codePoint);
  // A script's "down"/"up": a button name or a key name; false for an unknown name.
  bool Press(const std::string& name, bool down);
  // Malformed UTF-8 arrives as '?'.
  void Type(const std::string& utf8);

  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }

 private:
  WPARAM KeyBits() const;

  ProcessOlvexMsgFunction process_;
  HWND window_;
  int32_t x_ = 0;
  int32_t y_ = 0;
  WPARAM buttons_ = 0;
  bool shift_ = false;
  bool control_ = false;
  bool alt_ = false;
};
