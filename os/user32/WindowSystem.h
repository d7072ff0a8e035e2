#pragma once
// The host program's side of the window stand-in. The host registers the real window
// system (its SDL window) here from its main thread; calls that the window system
// allows only on that thread (cursor, capture, clipboard, message boxes) are run there
// at once when made on it, and otherwise queued for the host's next RunWindowSystemCalls
// without the calling thread waiting. Without a backend (headless, tests) the stand-in
// keeps only its own state.

#include <cstdint>
#include <functional>
#include <string>

class WindowSystemBackend {
 public:
  // Shows the system cursor `id` (Cursor.h); 0 hides the cursor.
  virtual void ShowCursor(uint32_t id) = 0;
  virtual void CaptureMouse(bool on) = 0;
  virtual void SetClipboardText(const std::string& utf8) = 0;
  // Shows a message box and answers the button pressed (MessageBox.h).
  virtual int32_t ShowMessageBox(const std::string& text, const std::string& caption,
                                 uint32_t type) = 0;
  // Called from any thread when calls are queued; wakes the main thread, never blocks.
  virtual void Wake() = 0;

 protected:
  ~WindowSystemBackend() = default;
};

// Registers the backend (null: none); the calling thread becomes the window system's
// thread. Queued calls of an earlier backend are dropped.
void SetWindowSystemBackend(WindowSystemBackend* backend);
// On the window system's thread: runs the queued calls in order.
void RunWindowSystemCalls();
// True on the window system's thread, and on every thread while no backend is set.
bool OnWindowSystemThread();

// For the stand-in's calls: runs `call` on the window system's thread (now, when this
// is that thread); nothing without a backend.
void CallOnWindowSystemThread(std::function<void(WindowSystemBackend&)> call);
