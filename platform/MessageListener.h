#pragma once
// Objects that the window hands every message to, on the thread that runs the window
// procedure, and the application events it sends them like messages.

#include "os/user32/Messages.h"

class MessageListener {
 public:
  // The result is not used.
  virtual void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~MessageListener() = default;
};

// Message numbers outside the window system's range; lParam is 0.
enum class AppEvent : UINT {
  // wParam: the new full-screen state, 0 or 1.
  FullScreenChanged = 0xAF00FA00u,
  Deactivated = 0xAF00FA01u,
  Activated = 0xAF00FA02u,
};
