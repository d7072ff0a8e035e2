#pragma once
// What the sound needs of the game window: its handle, on which the sound card is
// opened, and its width, across which sound nodes pan by their position. The window
// registers itself when it is made and unregisters before it goes; without one the
// sound card stays closed and screen panning keeps each node's pan.

#include <cstdint>

#include "os/user32/WindowHandle.h"

class SoundWindow {
 public:
  virtual ~SoundWindow() = default;
  virtual HWND GetHwnd() const = 0;
  virtual int32_t GetWidth() const = 0;
};

// Null unregisters.
void SetSoundWindow(SoundWindow* window);
SoundWindow* GetSoundWindow();
