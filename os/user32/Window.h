#pragma once
// Windows of the stand-in: records with a class, a procedure, a screen rectangle and
// the thread that created them. A window has no frame, so its client area is its whole
// rectangle. The host program creates its window here and moves it as the real window
// moves; nothing is drawn by this layer.

#include <cstdint>

#include "os/user32/Cursor.h"
#include "os/user32/Messages.h"
#include "os/user32/Rect.h"

struct HDC__;
using HDC = HDC__*;
struct HMENU__;
using HMENU = HMENU__*;

struct WNDCLASSA {
  uint32_t style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int32_t cbClsExtra = 0;
  int32_t cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  void* hbrBackground = nullptr;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
};

struct WNDCLASSEXA {
  uint32_t cbSize = sizeof(WNDCLASSEXA);
  uint32_t style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int32_t cbClsExtra = 0;
  int32_t cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  void* hbrBackground = nullptr;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
  HICON hIconSm = nullptr;
};

constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0008;
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_OVERLAPPEDCAPTIONWINDOW = 0x00CB0000u;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008u;
constexpr int32_t SW_SHOWDEFAULT = 10;
constexpr int32_t SW_MINIMIZE = 6;
constexpr int32_t SM_CXSCREEN = 0;
constexpr int32_t SM_CYSCREEN = 1;
constexpr int32_t HORZRES = 8;
constexpr int32_t VERTRES = 10;

// Classes are named; registering a name twice fails (false / 0).
uint16_t RegisterClassA(const WNDCLASSA* windowClass);
uint16_t RegisterClassExA(const WNDCLASSEXA* windowClass);
bool UnregisterClassA(const char* className, HINSTANCE module);

// A window of a registered class, owned by the calling thread, or null (unknown class or
// an injected failure). Its procedure gets WM_CREATE before the call returns.
HWND CreateWindowExA(uint32_t exStyle, const char* className, const char* windowName,
                     uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                     HWND parent, HMENU menu, HINSTANCE module, void* parameter);
// Sends WM_DESTROY to the window's procedure and forgets the window.
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
// Unhandled messages do nothing here.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues a WM_PAINT for the window.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
bool ShowWindow(HWND window, int32_t command);
bool IsWindowVisible(HWND window);
bool UpdateWindow(HWND window);
bool SetForegroundWindow(HWND window);
bool MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);

bool GetClientRect(HWND window, RECT* rect);
bool ClientToScreen(HWND window, POINT* point);
bool ScreenToClient(HWND window, POINT* point);
// Windows have no frame here: the rectangle stays as it is.
bool AdjustWindowRectEx(RECT* rect, uint32_t style, bool menu, uint32_t exStyle);

HWND GetDesktopWindow();
HINSTANCE GetModuleHandleA(const char* name);
// No icons exist; null.
HICON LoadIconA(HINSTANCE module, uint32_t id);

// The screen size, as the host reports it (1024 x 768 until it does).
int32_t GetSystemMetrics(int32_t index);
HDC GetDC(HWND window);
int32_t ReleaseDC(HWND window, HDC dc);
int32_t GetDeviceCaps(HDC dc, int32_t index);
void SetScreenSize(int32_t width, int32_t height);

// For the message queues: the window's procedure and thread; null and 0 when the window
// does not exist.
WNDPROC GetWindowProcedure(HWND window);
uint32_t GetWindowThreadId(HWND window);
