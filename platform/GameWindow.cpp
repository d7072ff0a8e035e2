/*
 * Runs the game's window, from its creation in either mode to its messages, cursor and clipboard.
 * SetDisplayMode stores the wanted mode and starts the display; CreateGameWindow makes a topmost
 * popup or a framed window to match. Messages enter at the static WindowProc, which finds the
 * object through the global pointer, shows them to the listeners and then lets HandleMessage act.
 * The object therefore sees no message until SetGameWindow has registered it.
 */
#include "platform/GameWindow.h"

#include <cstring>
#include <utility>

#include "os/user32/Clipboard.h"
#include "os/user32/MessageQueue.h"
#include "platform/HostGameExports.h"
#include "platform/PluginWindow.h"
#include "platform/WindowScenes.h"
#include "platform/sound/SoundWindow.h"

ORBQUIZ_DEFINE_CLASS_RECORD(GameWindow, Task)

namespace {

// Owns one reference, taken and dropped in SetGameWindow; TheGameWindow hands out the bare pointer
// without adding one.
std::atomic<GameWindow*> g_window{nullptr};

// The sound opens its card on the global window and pans across its width; it reaches
// the window only through this view, so it never holds the window itself.
class GlobalWindowForSound final : public SoundWindow {
 public:
  HWND GetHwnd() const override {
    GameWindow* window = TheGameWindow();
    return window != nullptr ? window->GetHwnd() : nullptr;
  }
  int32_t GetWidth() const override {
    GameWindow* window = TheGameWindow();
    return window != nullptr ? window->GetWidth() : 0;
  }
};

GlobalWindowForSound g_soundView;

// Shape 2 has no case of its own: it gets the arrow, like every number not listed.
uint32_t CursorIdOfShape(int32_t shape) {
  switch (shape) {
    case 0:
      return 0;
    case 1:
      return IDC_APPSTARTING;
    case 3:
      return IDC_HAND;
    case 4:
      return IDC_HELP;
    case 5:
      return IDC_WAIT;
    case 6:
      return IDC_IBEAM;
    default:
      return IDC_ARROW;
  }
}

// The screen's size from its device context.
std::pair<int32_t, int32_t> ScreenSize() {
  HDC screen = GetDC(nullptr);
  std::pair<int32_t, int32_t> size{GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
  ReleaseDC(nullptr, screen);
  return size;
}

}  // namespace

GameWindow* TheGameWindow() { return g_window.load(); }

void SetGameWindow(GameWindow* window) {
  // The new reference is taken before the old one is dropped, so setting the same window again
  // cannot destroy it.
  if (window != nullptr) window->AddRef();
  GameWindow* old = g_window.exchange(window);
  SetSoundWindow(window != nullptr ? &g_soundView : nullptr);
  if (old != nullptr) old->Release();
}

void ReleaseGameWindow() { SetGameWindow(nullptr); }

GameWindow::GameWindow() = default;

GameWindow::~GameWindow() { ReleaseDisplay(); }

void GameWindow::Update(int32_t) { Present(); }

bool GameWindow::IsPlugin() const { return IsKindOf<PluginWindow>(this); }

// The result is that of CreateDisplay. Everything is stored first because the display is built
// from these members.
HRESULT GameWindow::SetDisplayMode(const std::string& title, int32_t x, int32_t y, int32_t width,
                                   int32_t height, bool fullScreen, int32_t bytesPerPixel) {
  title_ = title;
  x_ = x;
  y_ = y;
  SetSize(width, height);
  preferredBytesPerPixel_ = bytesPerPixel;
  modeSwitchAllowed_ = true;
  // A screen that does not exceed the game area in either direction cannot hold the
  // window: full screen, and no switching back.
  if (GetSystemMetrics(SM_CXSCREEN) <= width || GetSystemMetrics(SM_CYSCREEN) <= height) {
    modeSwitchAllowed_ = false;
    fullScreen = true;
  }
  // For an 800x600 game, a 1280x600 screen already forces full screen: its width would do, but 600
  // <= 600.
  fullScreen_ = fullScreen;
  return CreateDisplay();
}

void GameWindow::Show() {
  if (HWND window = GetHwnd()) ShowWindow(window, SW_SHOWDEFAULT);
}

// The position is reckoned from the game area alone, the size with the frame added. An 800x600
// game on a 1280x1024 screen goes to (240, 212).
void GameWindow::Centre() {
  HWND window = GetHwnd();
  if (window == nullptr) return;
  RECT rect{0, 0, width_, height_};
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDCAPTIONWINDOW, false, 0);
  auto [screenWidth, screenHeight] = ScreenSize();
  x_ = (screenWidth - width_) / 2;
  y_ = (screenHeight - height_) / 2;
  MoveWindow(window, x_, y_, rect.right - rect.left, rect.bottom - rect.top, false);
}

void GameWindow::SetFullScreen(bool on) {
  // Asking for the current mode must not rebuild the display.
  if (on == fullScreen_) return;
  fullScreen_ = on;
  RecreateDisplay();
  // Sent after the rebuild, so listeners find the new display in place; wParam carries the mode
  // asked for.
  SendAppEvent(AppEvent::FullScreenChanged, on ? 1 : 0);
}

void GameWindow::ToggleFullScreen() { SetFullScreen(!IsFullScreen()); }

void GameWindow::Minimise() {
  // Posted rather than done here: the command comes back through HandleMessage, which leaves it to
  // DefWindowProcA.
  if (HWND window = GetHwnd()) PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void GameWindow::SetSize(int32_t width, int32_t height) {
  SetWidth(width);
  SetHeight(height);
}

void GameWindow::CreateMessageListeners() {
  // An existing list is kept, and with it the listeners already in it.
  if (!listeners_) listeners_ = new MessageListenerList;
}

void GameWindow::SetCursorShape(int32_t shape) {
  HCURSOR cursor = LoadCursorA(nullptr, CursorIdOfShape(shape));
  requestedCursor_.store(cursor);
  // The exchange stores the new cursor and yields the old one in a single step, so the system is
  // called only on a real change.
  if (currentCursor_.exchange(cursor) != cursor) ApplyCursor();
}

void GameWindow::ApplyCursor() { SetCursor(currentCursor_.load()); }

// The title doubles as the class name, and both creators pass the same string to CreateWindowExA.
// The record only points into title_, so it must be used before the title changes.
WNDCLASSEXA GameWindow::ClassRecordFor() const {
  WNDCLASSEXA record;
  record.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  record.lpfnWndProc = &GameWindow::WindowProc;
  record.hInstance = GetModuleHandleA(nullptr);
  record.hIcon =
      iconId_ != 0 ? LoadIconA(record.hInstance, static_cast<uint32_t>(iconId_)) : nullptr;
  record.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  record.lpszMenuName = "";
  record.lpszClassName = title_.c_str();
  return record;
}

HWND GameWindow::CreateGameWindow() {
  if (fullScreen_) {
    if (HWND window = CreateFullScreenWindow()) return window;
  }
  // Reached also when the full-screen window could not be made; clearing the flag keeps
  // IsFullScreen in line with the framed window that follows.
  fullScreen_ = false;
  return CreateWindowedWindow();
}

HWND GameWindow::CreateWindowedWindow() {
  WNDCLASSEXA extended = ClassRecordFor();
  WNDCLASSA record;
  record.style = extended.style;
  record.lpfnWndProc = extended.lpfnWndProc;
  record.hInstance = extended.hInstance;
  record.hIcon = extended.hIcon;
  record.hCursor = extended.hCursor;
  record.lpszMenuName = extended.lpszMenuName;
  record.lpszClassName = extended.lpszClassName;
  RegisterClassA(&record);
  requestedCursor_.store(record.hCursor);
  SetCursorShape(2);
  // Place and size are provisional: the game's size is given as the outer size here, and
  // MoveWindow below corrects both.
  HWND window =
      CreateWindowExA(0, title_.c_str(), title_.c_str(), WS_OVERLAPPEDCAPTIONWINDOW, 100, 100,
                      width_, height_, GetDesktopWindow(), nullptr, record.hInstance, nullptr);
  if (window == nullptr) return nullptr;
  ownsWindow_ = true;
  RECT rect{0, 0, width_, height_};
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDCAPTIONWINDOW, false, 0);
  auto [screenWidth, screenHeight] = ScreenSize();
  // The adjusted rectangle starts at negative coordinates. If it is (-3, -22, 803, 603) on a
  // 1280x1024 screen, the outer size is 806x625, x is (1280 + 3 - 803) / 2 = 240 and y is (1024 +
  // 22 - 603) / 3 = 147, so the window sits above the middle.
  MoveWindow(window, (screenWidth - rect.left - rect.right) / 2,
             (screenHeight - rect.top - rect.bottom) / 3, rect.right - rect.left,
             rect.bottom - rect.top, false);
  return window;
}

HWND GameWindow::CreateFullScreenWindow() {
  WNDCLASSEXA record = ClassRecordFor();
  requestedCursor_.store(record.hCursor);
  currentCursor_.store(record.hCursor);
  RegisterClassExA(&record);
  // A popup has no frame, so the game's size is the window's size and needs no adjusting.
  HWND window = CreateWindowExA(WS_EX_TOPMOST, title_.c_str(), title_.c_str(), WS_POPUP, 0, 0,
                                width_, height_, nullptr, nullptr, record.hInstance, nullptr);
  if (window != nullptr) ownsWindow_ = true;
  return window;
}

void GameWindow::CopyToClipboard(const std::string& text) {
  if (!OpenClipboard(GetHwnd())) return;
  EmptyClipboard();
  // One byte more than the text, for the terminator that CF_TEXT requires.
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    // A moveable block is only reachable through its lock.
    if (void* memory = GlobalLock(block)) {
      std::memcpy(memory, text.c_str(), text.size() + 1);
      GlobalUnlock(block);
      // Once SetClipboardData succeeds the system owns the block; it is freed here only when the
      // call fails.
      if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
}

// Answers an empty string both when the clipboard has no text and when it cannot be read.
std::string GameWindow::PasteFromClipboard() {
  UINT formats[] = {CF_TEXT};
  if (GetPriorityClipboardFormat(formats, 1) != static_cast<int32_t>(CF_TEXT)) return "";
  if (!OpenClipboard(GetHwnd())) return "";
  std::string text;
  if (HGLOBAL block = GetClipboardData(CF_TEXT)) {
    if (const char* memory = static_cast<const char*>(GlobalLock(block))) {
      // The block comes from another program and may lack a terminator, so its size bounds the
      // search. The text is copied before the clipboard closes, and the block is not freed because
      // it stays the clipboard's.
      text.assign(memory, strnlen(memory, GlobalSize(block)));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return text;
}

// Application events share the listener list with window messages, the event's value standing in
// for the message number. Without a list they are dropped.
void GameWindow::SendAppEvent(AppEvent event, WPARAM wParam) {
  if (listeners_) listeners_->Dispatch(static_cast<UINT>(event), wParam, 0);
}

LRESULT GameWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The reference keeps the object alive until the message is done, even if a handler replaces or
  // releases the global window.
  Ref<GameWindow> self(TheGameWindow());
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  // Listeners run first but cannot swallow a message, as nothing they return is used.
  if (self->listeners_) self->listeners_->Dispatch(message, wParam, lParam);
  return self->HandleMessage(window, message, wParam, lParam);
}

LRESULT GameWindow::OnCloseWithoutScene(HWND window) {
  // The default answer to WM_CLOSE destroys the window, which brings WM_DESTROY.
  return DefWindowProcA(window, WM_CLOSE, 0, 0);
}

// Cases that return 0 end the message here; those that break add their part and then leave the
// rest to DefWindowProcA.
LRESULT GameWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_ERASEBKGND:
    case 0x02000000:
      return 0;
    case WM_DESTROY:
      if (IsPlugin()) break;
      // Rebuilding the display destroys the old window too, and that must not end the game.
      if (!recreating_) {
        PostQuitMessage(0);
        QuitCurrentGame();
      }
      return 0;
    case WM_MOVE:
      UpdateClientRect();
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        SendAppEvent(AppEvent::Deactivated, 0);
        InvalidateRect(window, nullptr, true);
        SetInactive(true);
      } else if (wParam == SIZE_MAXIMIZED) {
        // The maximise button serves as the switch between the modes; the window is never kept at
        // a maximised size by this code.
        ToggleFullScreen();
        Show();
      } else if (wParam == SIZE_RESTORED) {
        SendAppEvent(AppEvent::Activated, 0);
        SetInactive(false);
      }
      return 0;
    case WM_SETFOCUS:
      SetInactive(false);
      hasFocus_.store(true);
      SendAppEvent(AppEvent::Activated, 0);
      break;
    case WM_KILLFOCUS:
      // A window in windowed mode that loses the focus is not made inactive; listeners hear of the
      // loss in both modes.
      if (IsFullScreen()) SetInactive(true);
      SendAppEvent(AppEvent::Deactivated, 0);
      hasFocus_.store(false);
      return 0;
    case WM_PAINT:
      // DefWindowProcA then validates the window; Windows repeats WM_PAINT for as long as an area
      // stays invalid.
      PresentFinishedFrame();
      break;
    case WM_CLOSE:
      // The current scene is asked first; if it takes the close, the window stays open.
      if (WindowScenes* scenes = RegisteredWindowScenes(); scenes && scenes->CloseCurrentScene())
        return 0;
      return OnCloseWithoutScene(window);
    case WM_ACTIVATEAPP:
      if (wParam != 0) SetInactive(false);
      return 0;
    case WM_SETCURSOR:
      // Otherwise the default handling would put the class's arrow back as the mouse moves.
      ApplyCursor();
      return 0;
    case WM_NCCALCSIZE:
      UpdateClientRect();
      break;
    case WM_NCPAINT:
      SetInactive(false);
      break;
    case WM_KEYDOWN:
      OnKeyDown(wParam);
      break;
    case WM_SYSKEYDOWN:
      // Alt+Enter. The key still goes on to DefWindowProcA, as do the other Alt combinations, so
      // Alt+F4 keeps working.
      if (wParam == VK_RETURN && CanSwitchMode()) ToggleFullScreen();
      break;
    case WM_SYSCOMMAND:
      // Keeps the Alt key from opening the window menu, whose own message loop would hold up the
      // game.
      if (wParam == SC_KEYMENU) return 0;
      break;
    case WM_LBUTTONDOWN:
      // With the capture, the button's release arrives even when the mouse has left the window.
      SetCapture(window);
      ApplyCursor();
      break;
    case WM_LBUTTONUP:
      ReleaseCapture();
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
