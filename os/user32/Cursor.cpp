/*
 * Keeps the current cursor, pointer position and capture window in separate atomics, so any thread
 * can read them without a lock. Changes of cursor and capture are also passed to the window
 * system's backend, while the pointer position is only stored for GetCursorPos.
 */
#include "os/user32/Cursor.h"

#include <atomic>

#include "os/user32/WindowSystem.h"

namespace {

std::atomic<uintptr_t> g_cursor{0};
// Both coordinates share one atomic, x in the high and y in the low 32 bits, so a reader never
// pairs an old x with a new y.
std::atomic<int64_t> g_pointer{0};
std::atomic<HWND> g_capture{nullptr};

bool IsSystemCursor(uint32_t id) {
  switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_HAND:
    case IDC_APPSTARTING:
    case IDC_HELP:
      return true;
    default:
      return false;
  }
}

}  // namespace

HCURSOR LoadCursorA(HINSTANCE, uint32_t id) {
  if (!IsSystemCursor(id)) return nullptr;
  // The handle is the id itself dressed as a pointer; it points at nothing and must not be
  // followed.
  return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(id));
}

uint32_t CursorId(HCURSOR cursor) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cursor));
}

HCURSOR SetCursor(HCURSOR cursor) {
  uintptr_t previous = g_cursor.exchange(reinterpret_cast<uintptr_t>(cursor));
  uint32_t id = CursorId(cursor);
  CallOnWindowSystemThread([id](WindowSystemBackend& backend) { backend.ShowCursor(id); });
  return reinterpret_cast<HCURSOR>(previous);
}

HCURSOR GetCursor() { return reinterpret_cast<HCURSOR>(g_cursor.load()); }

bool GetCursorPos(POINT* point) {
  if (point == nullptr) return false;
  int64_t packed = g_pointer.load();
  point->x = static_cast<int32_t>(packed >> 32);
  point->y = static_cast<int32_t>(packed & 0xFFFFFFFF);
  return true;
}

bool SetCursorPos(int32_t x, int32_t y) {
  // The unsigned cast stops a negative y from spreading its sign over x: (5, -1) is stored as
  // 0x00000005FFFFFFFF.
  g_pointer.store((static_cast<int64_t>(x) << 32) | static_cast<uint32_t>(y));
  return true;
}

HWND SetCapture(HWND window) {
  HWND previous = g_capture.exchange(window);
  CallOnWindowSystemThread([](WindowSystemBackend& backend) { backend.CaptureMouse(true); });
  return previous;
}

bool ReleaseCapture() {
  g_capture.store(nullptr);
  CallOnWindowSystemThread([](WindowSystemBackend& backend) { backend.CaptureMouse(false); });
  return true;
}

HWND GetCapture() { return g_capture.load(); }
