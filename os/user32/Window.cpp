/*
 * Keeps the window state in memory: class names with their procedures, windows by handle, and the
 * screen size. A class must be registered before a window of it can be created; the window takes
 * its own copy of the procedure, so it goes on working after the class is unregistered. Lookups of
 * a window go through WithWindow, and one mutex guards both maps. Window procedures are called
 * with that mutex free, because they may call back into these functions. The screen size sits
 * outside the mutex in two atomics.
 */
#include "os/user32/Window.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "os/kernel32/ThreadId.h"
#include "os/user32/FailureInjection.h"
#include "os/user32/MessageQueue.h"

namespace {

struct WindowRecord {
  // Copied from the class at creation. It may be null, and then creating or destroying the window
  // calls nothing.
  WNDPROC procedure = nullptr;
  uint32_t threadId = 0;
  RECT rect;
  bool visible = false;
};

struct Windows {
  std::mutex mutex;
  std::map<std::string, WNDPROC> classes;
  std::map<uintptr_t, WindowRecord> windows;
  // Counts up and is not wound back, so the handle of a destroyed window stays unknown. Starting
  // at 0x100 keeps clear of the desktop's 0x10.
  uintptr_t nextHandle = 0x100;
};

Windows& TheWindows() {
  static Windows windows;
  return windows;
}

std::atomic<int32_t> g_screenWidth{1024};
std::atomic<int32_t> g_screenHeight{768};

HWND const kDesktopWindow = reinterpret_cast<HWND>(uintptr_t{0x10});
HDC const kScreenDc = reinterpret_cast<HDC>(uintptr_t{0x20});
HINSTANCE const kProcessModule = reinterpret_cast<HINSTANCE>(uintptr_t{0x400000});

uintptr_t Key(HWND window) { return reinterpret_cast<uintptr_t>(window); }

// Runs `use` on the window's record under the lock; false when there is none.
template <class Use>
bool WithWindow(HWND window, Use use) {
  // The mutex is not recursive: `use` must not call a function here that takes it, such as
  // IsWindow, or the thread would deadlock.
  Windows& windows = TheWindows();
  std::lock_guard<std::mutex> lock(windows.mutex);
  auto found = windows.windows.find(Key(window));
  if (found == windows.windows.end()) return false;
  use(found->second);
  return true;
}

uint16_t Register(const char* name, WNDPROC procedure) {
  if (name == nullptr || User32CallFails(User32Call::kRegisterClass)) return 0;
  Windows& windows = TheWindows();
  std::lock_guard<std::mutex> lock(windows.mutex);
  // emplace leaves an existing entry alone, so a second registration of a name fails and the first
  // procedure stays.
  if (!windows.classes.emplace(name, procedure).second) return 0;
  // Counted after the insert, so the first class gets 0xC001.
  return static_cast<uint16_t>(0xC000 + windows.classes.size());
}

}  // namespace

uint16_t RegisterClassA(const WNDCLASSA* windowClass) {
  return windowClass == nullptr ? 0
                                : Register(windowClass->lpszClassName, windowClass->lpfnWndProc);
}

uint16_t RegisterClassExA(const WNDCLASSEXA* windowClass) {
  return windowClass == nullptr ? 0
                                : Register(windowClass->lpszClassName, windowClass->lpfnWndProc);
}

bool UnregisterClassA(const char* className, HINSTANCE) {
  if (className == nullptr) return false;
  Windows& windows = TheWindows();
  std::lock_guard<std::mutex> lock(windows.mutex);
  return windows.classes.erase(className) != 0;
}

HWND CreateWindowExA(uint32_t, const char* className, const char*, uint32_t, int32_t x, int32_t y,
                     int32_t width, int32_t height, HWND, HMENU, HINSTANCE, void*) {
  if (className == nullptr || User32CallFails(User32Call::kCreateWindowExA)) return nullptr;
  HWND window = nullptr;
  WNDPROC procedure = nullptr;
  {
    Windows& windows = TheWindows();
    std::lock_guard<std::mutex> lock(windows.mutex);
    auto found = windows.classes.find(className);
    if (found == windows.classes.end()) return nullptr;
    procedure = found->second;
    uintptr_t handle = windows.nextHandle++;
    // The corner and the size become edges: x 10 and width 200 give left 10 and right 210. The
    // window starts hidden.
    windows.windows[handle] =
        WindowRecord{procedure, GetCurrentThreadId(), RECT{x, y, x + width, y + height}, false};
    window = reinterpret_cast<HWND>(handle);
  }
  // The record is already in the map, so the procedure can use the handle while it handles
  // WM_CREATE. Its answer is ignored.
  if (procedure != nullptr) procedure(window, WM_CREATE, 0, 0);
  return window;
}

bool DestroyWindow(HWND window) {
  WNDPROC procedure = GetWindowProcedure(window);
  if (!IsWindow(window)) return false;
  // The record is erased after this call, so the procedure can still read the window's state
  // during WM_DESTROY.
  if (procedure != nullptr) procedure(window, WM_DESTROY, 0, 0);
  Windows& windows = TheWindows();
  std::lock_guard<std::mutex> lock(windows.mutex);
  return windows.windows.erase(Key(window)) != 0;
}

bool IsWindow(HWND window) {
  return WithWindow(window, [](WindowRecord&) {});
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

bool InvalidateRect(HWND window, const RECT*, bool) { return PostMessageA(window, WM_PAINT, 0, 0); }

// The answer is the earlier state, not success: showing a hidden window gives false, and so does
// an unknown handle. A command other than 0 counts as visible, SW_MINIMIZE included.
bool ShowWindow(HWND window, int32_t command) {
  bool wasVisible = false;
  WithWindow(window, [&](WindowRecord& record) {
    wasVisible = record.visible;
    record.visible = command != 0;
  });
  return wasVisible;
}

bool IsWindowVisible(HWND window) {
  bool visible = false;
  WithWindow(window, [&](WindowRecord& record) { visible = record.visible; });
  return visible;
}

bool UpdateWindow(HWND window) { return IsWindow(window); }

bool SetForegroundWindow(HWND window) { return IsWindow(window); }

bool MoveWindow(HWND window, int32_t x, int32_t y, int32_t width, int32_t height, bool) {
  return WithWindow(window, [&](WindowRecord& record) {
    record.rect = RECT{x, y, x + width, y + height};
  });
}

// The stored screen rectangle is moved to the origin: left 10 and right 210 give a client
// rectangle from 0 to 200.
bool GetClientRect(HWND window, RECT* rect) {
  if (rect == nullptr) return false;
  return WithWindow(window, [&](WindowRecord& record) {
    *rect = RECT{0, 0, record.rect.right - record.rect.left, record.rect.bottom - record.rect.top};
  });
}

bool ClientToScreen(HWND window, POINT* point) {
  if (point == nullptr) return false;
  return WithWindow(window, [&](WindowRecord& record) {
    point->x += record.rect.left;
    point->y += record.rect.top;
  });
}

bool ScreenToClient(HWND window, POINT* point) {
  if (point == nullptr) return false;
  return WithWindow(window, [&](WindowRecord& record) {
    point->x -= record.rect.left;
    point->y -= record.rect.top;
  });
}

bool AdjustWindowRectEx(RECT* rect, uint32_t, bool, uint32_t) { return rect != nullptr; }

HWND GetDesktopWindow() { return kDesktopWindow; }

// Null asks for the process's own module, the one module known here; a name finds nothing.
HINSTANCE GetModuleHandleA(const char* name) { return name == nullptr ? kProcessModule : nullptr; }

HICON LoadIconA(HINSTANCE, uint32_t) { return nullptr; }

int32_t GetSystemMetrics(int32_t index) {
  if (index == SM_CXSCREEN) return g_screenWidth.load();
  if (index == SM_CYSCREEN) return g_screenHeight.load();
  return 0;
}

HDC GetDC(HWND) { return kScreenDc; }

int32_t ReleaseDC(HWND, HDC dc) { return dc == kScreenDc ? 1 : 0; }

// The sizes come from the same atomics that GetSystemMetrics reads, so both ways of asking agree.
int32_t GetDeviceCaps(HDC dc, int32_t index) {
  if (dc != kScreenDc) return 0;
  if (index == HORZRES) return g_screenWidth.load();
  if (index == VERTRES) return g_screenHeight.load();
  return 0;
}

void SetScreenSize(int32_t width, int32_t height) {
  g_screenWidth.store(width);
  g_screenHeight.store(height);
}

WNDPROC GetWindowProcedure(HWND window) {
  WNDPROC procedure = nullptr;
  WithWindow(window, [&](WindowRecord& record) { procedure = record.procedure; });
  return procedure;
}

uint32_t GetWindowThreadId(HWND window) {
  uint32_t threadId = 0;
  WithWindow(window, [&](WindowRecord& record) { threadId = record.threadId; });
  return threadId;
}
