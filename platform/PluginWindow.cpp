#include "platform/PluginWindow.h"

#include "platform/HostGameExports.h"

ORBQUIZ_DEFINE_CLASS_RECORD(PluginWindow, GameWindow)

PluginWindow* PluginWindow::Create(HWND hostWindow, int32_t width, int32_t height) {
  auto* window = new PluginWindow;
  SetGameWindow(window);
  window->SetIconId(0);
  if (FAILED(window->AttachToHost(hostWindow, width, height))) {
    window->Shutdown();
    ReleaseGameWindow();
    return nullptr;
  }
  return window;
}

HRESULT PluginWindow::AttachToHost(HWND hostWindow, int32_t width, int32_t height) {
  SetHwnd(hostWindow);
  SetSize(width, height);
  SetTitle("");
  SetX(0);
  SetY(0);
  SetPreferredBytesPerPixel(0);
  SetFullScreenFlag(false);
  return CreateDisplay();
}

HRESULT PluginWindow::CreateDisplay() {
  CreateMessageListeners();
  HRESULT result = InitDirectDraw();
  if (FAILED(result)) return result;
  CreateCanvas();
  return GetCanvas() != nullptr ? result : E_FAIL;
}

void PluginWindow::Present() {
  if (IsRenderingEnabled()) GameWindow::Present();
}

void PluginWindow::PresentFinishedFrame() {
  if (IsRenderingEnabled()) GameWindow::PresentFinishedFrame();
}

LRESULT PluginWindow::OnCloseWithoutScene(HWND) {
  EndCurrentGame();
  return 0;
}
