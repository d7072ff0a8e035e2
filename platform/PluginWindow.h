#pragma once
// The window of the game as a plug-in: it attaches to the host's window at the host's
// size and sets DirectDraw up on it. It never switches modes and never destroys the
// host's window; closing it ends the game through the host.

#include <atomic>

#include "platform/GameWindow.h"

class PluginWindow : public GameWindow {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Makes the process's window (the global holds the first reference) and attaches it;
  // null, with the global cleared, when the display cannot be set up.
  static PluginWindow* Create(HWND hostWindow, int32_t width, int32_t height);

  // The listener list, DirectDraw on the host's window and the canvas; a failure of any
  // is the result.
  HRESULT CreateDisplay() override;
  // Only while rendering is enabled.
  void Present() override;
  void PresentFinishedFrame() override;
  void ToggleFullScreen() override {}
  // The host's window is the host's to show.
  void Show() override {}
  // Stores the handle and size, an empty title, position 0, no preferred depth, no full
  // screen, then builds the display.
  virtual HRESULT AttachToHost(HWND hostWindow, int32_t width, int32_t height);

  // The game thread switches it on when its loop starts.
  void SetRenderingEnabled(bool on) { renderingEnabled_.store(on); }
  bool IsRenderingEnabled() const { return renderingEnabled_.load(); }

 protected:
  LRESULT OnCloseWithoutScene(HWND window) override;

 private:
  std::atomic<bool> renderingEnabled_{false};
};
