#pragma once
// Cursors, the pointer position and mouse capture. Cursors are the system's shapes,
// named by their ids; the host program shows them. Calls from any thread are handed to
// the window system's thread (WindowSystem.h) without waiting for it.

#include <cstdint>

#include "os/user32/Rect.h"
#include "os/user32/WindowHandle.h"

struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

constexpr uint32_t IDC_ARROW = 32512;
constexpr uint32_t IDC_IBEAM = 32513;
constexpr uint32_t IDC_WAIT = 32514;
constexpr uint32_t IDC_HAND = 32649;
constexpr uint32_t IDC_APPSTARTING = 32650;
constexpr uint32_t IDC_HELP = 32651;

// The system cursor `id`; null for id 0 and for ids that are not system cursors, so
// that setting it hides the cursor. Only system cursors (no module) exist.
HCURSOR LoadCursorA(HINSTANCE module, uint32_t id);
// The id behind a cursor handle; 0 for null.
uint32_t CursorId(HCURSOR cursor);
// Makes the cursor current (null hides it) and answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// The last pointer position in screen pixels, as the host last reported it.
bool GetCursorPos(POINT* point);
// The host reports the pointer here; it does not move anything.
bool SetCursorPos(int32_t x, int32_t y);

// Moves keep arriving at the captured window while a button is held outside it.
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();
