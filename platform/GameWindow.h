#pragma once
// The system's window and display: a window of its own (standalone) or the host's
// (PluginWindow), the DirectDraw display behind it, the canvas everything is drawn
// through, the message listeners, the cursor and the clipboard. As a task of the frame
// timer its update presents the back surface once a frame.
//
// Presenting: the game thread draws into the back surface and, in Present, copies it to
// a finished-frame surface before the blit to the screen. A paint request on the host's
// thread presents that finished frame again and never reads the back surface, so it
// cannot show a half-drawn frame.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/object/Ref.h"
#include "core/scene/Task.h"
#include "os/ddraw/DirectDraw.h"
#include "os/user32/Cursor.h"
#include "os/user32/Messages.h"
#include "os/user32/Window.h"
#include "platform/DisplaySurfaces.h"
#include "platform/MessageListenerList.h"

class GameWindow : public Task {
  ORBQUIZ_CLASS_RECORD()
 public:
  GameWindow();
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Task: presents the back surface.
  void Update(int32_t elapsed) override;

  // The standalone opening: stores the values and builds the window and the display.
  virtual HRESULT SetDisplayMode(const std::string& title, int32_t x, int32_t y, int32_t width,
                                 int32_t height, bool fullScreen, int32_t bytesPerPixel);
  // Builds the display; the result code of the last set-up tried.
  virtual HRESULT CreateDisplay();
  virtual void Show();
  virtual void Present();
  virtual void Centre();
  // Releases the display and forgets (standalone: destroys) the window.
  virtual void Shutdown();
  virtual DisplayCanvas* GetCanvas() const { return canvas_.get(); }
  virtual DisplaySurface* GetPrimarySurface() const { return primarySurface_.get(); }
  virtual DisplaySurface* GetBackSurface() const { return backSurface_.get(); }
  virtual IDirectDraw7* GetDirectDraw() const { return directDraw_; }
  virtual HWND GetHwnd() const { return window_.load(); }
  virtual void SetTitle(const std::string& title) { title_ = title; }
  virtual const std::string& GetTitle() const { return title_; }
  virtual void OnKeyDown(WPARAM) {}
  virtual bool IsRecreating() const { return recreating_; }
  virtual HRESULT RecreateDisplay();
  virtual void SetX(int32_t x) { x_ = x; }
  virtual int32_t GetX() const { return x_; }
  virtual void SetY(int32_t y) { y_ = y; }
  virtual int32_t GetY() const { return y_; }
  virtual bool IsFullScreen() const { return fullScreen_; }
  virtual void SetFullScreenFlag(bool on) { fullScreen_ = on; }
  virtual void SetFullScreen(bool on);
  virtual void ToggleFullScreen();
  virtual bool CanSwitchMode() const { return modeSwitchAllowed_; }
  virtual bool GetWaitForVerticalBlank() const { return waitForVerticalBlank_; }
  virtual void SetWaitForVerticalBlank(bool on) { waitForVerticalBlank_ = on; }
  virtual void Minimise();
  virtual bool IsInactive() const { return inactive_.load(); }
  virtual void SetInactive(bool inactive) { inactive_.store(inactive); }
  virtual int32_t GetBytesPerPixel() const { return bytesPerPixel_; }
  virtual void SetPreferredBytesPerPixel(int32_t bytes) { preferredBytesPerPixel_ = bytes; }
  virtual void SetSize(int32_t width, int32_t height);
  virtual void SetWidth(int32_t width) { width_ = width; }
  virtual int32_t GetWidth() const { return width_; }
  virtual void SetHeight(int32_t height) { height_ = height; }
  virtual int32_t GetHeight() const { return height_; }
  virtual MessageListenerList* GetMessageListeners() const { return listeners_.get(); }
  virtual void UpdateClientRect() {}
  virtual void SetIconId(int32_t id) { iconId_ = id; }
  virtual int32_t GetIconId() const { return iconId_; }
  // Shapes 0 to 6 (0 hides the cursor); any other shape is the arrow.
  virtual void SetCursorShape(int32_t shape);
  virtual HCURSOR GetRequestedCursor() const { return requestedCursor_.load(); }
  virtual void ApplyCursor();
  virtual HWND CreateGameWindow();
  virtual HWND CreateWindowedWindow();
  virtual HWND CreateFullScreenWindow();
  virtual HRESULT CreateSurfaces();
  virtual HRESULT CreateFullScreenSurfaces(int32_t backBufferCount);
  virtual HRESULT InitDirectDraw();
  virtual HRESULT SetUpWindowed();
  virtual HRESULT SetUpFullScreen();
  // A wrapper of the right depth for the display, or null for any other depth.
  virtual DisplaySurface* WrapSurface(IDirectDrawSurface7* surface);
  virtual void SetHwnd(HWND window) { window_.store(window); }
  virtual void CreateMessageListeners();
  virtual void CreateCanvas();

  // The host's thread's paint: the last finished frame again (nothing before the first).
  virtual void PresentFinishedFrame();
  // The current cursor (the one last applied).
  HCURSOR GetCurrentCursor() const { return currentCursor_.load(); }
  // The window's own DirectDraw surfaces, for the drawing code and the tests.
  IDirectDrawSurface7* GetDirectDrawBackSurface() const { return ddBack_; }
  IDirectDrawSurface7* GetDirectDrawPrimarySurface() const { return ddPrimary_; }
  bool HasFocus() const { return hasFocus_.load(); }

  // Copies 8-bit text to the clipboard; nothing when the clipboard cannot be opened.
  void CopyToClipboard(const std::string& text);
  // The clipboard's text up to its NUL; empty when there is none or it cannot be opened.
  std::string PasteFromClipboard();

  // The window procedure. It always works on the global window, whatever handle it is
  // given; the handle is used only for DefWindowProcA and InvalidateRect.
  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  static constexpr const char* kDefaultTitle = "Olvex";
  static constexpr const char* kBusyText =
      "Unable to play the game. Possibly another game is running.\n(DirectX is already being "
      "used by different game)";
  static constexpr const char* kBusyCaption = "Warning";
  static constexpr const char* kFailedText =
      "Something went wrong with creating the game-window.\nThis game will quit now.";
  static constexpr const char* kFailedCaption = "Error";

 protected:
  // The handling of one message after the listeners have seen it.
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The window ended by being closed with no scene to ask.
  virtual LRESULT OnCloseWithoutScene(HWND window);
  void SendAppEvent(AppEvent event, WPARAM wParam);
  // The back surface copied into the finished frame and then blitted to the screen.
  void PresentFrame(bool copyBackSurface);
  void ReleaseDisplay();
  bool IsPlugin() const;
  // Remembered so that a full-screen window the display had to open is destroyed.
  bool ownsWindow_ = false;

 private:
  HRESULT CreatePrimarySurface(uint32_t caps);
  HRESULT CreateBackSurface();
  // Stores a wrapper of the DirectDraw surface (which it takes over) in `slot`; E_FAIL,
  // and the DirectDraw surface released, when it cannot be wrapped.
  HRESULT StoreWrapped(IDirectDrawSurface7*& surface, Ref<DisplaySurface>& slot);
  bool EnsureFinishedFrame();
  void BlitToScreen(IDirectDrawSurface7* source);
  WNDCLASSEXA ClassRecordFor() const;

  int32_t bytesPerPixel_ = 0;
  int32_t preferredBytesPerPixel_ = 0;
  std::atomic<HWND> window_{nullptr};
  Ref<MessageListenerList> listeners_;
  std::atomic<HCURSOR> currentCursor_{nullptr};
  IDirectDraw7* directDraw_ = nullptr;
  Ref<DisplaySurface> primarySurface_;
  Ref<DisplaySurface> backSurface_;
  Ref<DisplayCanvas> canvas_;
  std::string title_ = kDefaultTitle;
  bool fullScreen_ = false;
  bool modeSwitchAllowed_ = false;
  std::atomic<bool> hasFocus_{true};
  bool backBufferInSystemMemory_ = true;
  bool recreating_ = false;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t width_ = 640;
  int32_t height_ = 480;
  int32_t iconId_ = 0;
  std::atomic<HCURSOR> requestedCursor_{nullptr};
  std::atomic<bool> inactive_{false};
  bool waitForVerticalBlank_ = false;

  // The DirectDraw surfaces behind the wrappers, each with the window's own reference,
  // and the finished frame; guarded by presentMutex_ once the display is up.
  std::mutex presentMutex_;
  IDirectDrawSurface7* ddPrimary_ = nullptr;
  IDirectDrawSurface7* ddBack_ = nullptr;
  IDirectDrawSurface7* ddFinished_ = nullptr;
  bool windowedDepthRetried_ = false;
};

// The process's window; null before it is made and after ReleaseGameWindow.
GameWindow* TheGameWindow();
// Stores the window (with a reference) as the process's window, releasing an old one.
void SetGameWindow(GameWindow* window);
// Drops the global's reference (the teardown's step).
void ReleaseGameWindow();
