#pragma once
// The clipper of the DirectDraw stand-in: remembers the window a windowed primary
// surface is presented into. Counted like a COM object.

#include <atomic>
#include <cstdint>

#include "os/ddraw/DirectDrawTypes.h"
#include "os/user32/WindowHandle.h"

class IDirectDrawClipper {
 public:
  IDirectDrawClipper() = default;
  IDirectDrawClipper(const IDirectDrawClipper&) = delete;
  IDirectDrawClipper& operator=(const IDirectDrawClipper&) = delete;

  uint32_t AddRef();
  uint32_t Release();
  HRESULT SetHWnd(HWND window);
  HWND Window() const { return window_; }

 private:
  ~IDirectDrawClipper() = default;

  std::atomic<uint32_t> count_{1};
  HWND window_ = nullptr;
};
