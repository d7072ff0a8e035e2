#pragma once
// A game object for the tests of the game thread and the exports: counts its frames,
// optionally opens the plug-in window on the host's window and fills the back surface
// with the frame number, and fails where a test asks it to.

#include <atomic>
#include <stdexcept>

#include "os/kernel32/Sleep.h"
#include "platform/HostGame.h"
#include "platform/PluginWindow.h"

struct TestGameOptions {
  bool openWindow = false;
  // A standalone window whose display set-up result is ignored.
  bool openStandaloneWindow = false;
  bool throwInInit = false;
  bool failInit = false;
  int throwInFrame = -1;  // the frame that throws; -1 none
};

class TestGame final : public HostGame {
 public:
  static TestGameOptions options;
  static std::atomic<int> alive;

  TestGame() { ++alive; }
  ~TestGame() override {
    if (GameWindow* window = TheGameWindow()) window->Shutdown();
    ReleaseGameWindow();
    --alive;
  }
  static HostGame* Make() { return new TestGame; }

  void OnHostNotification(int32_t first, int32_t second) override {
    lastNotification.store(first * 1000 + second);
  }
  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    HostGame::Init(host, window, name, width, height);
    if (options.throwInInit) throw std::runtime_error("start-up broke");
    if (options.failInit) return false;
    if (options.openStandaloneWindow) {
      auto* standalone = new GameWindow;
      SetGameWindow(standalone);
      standalone->SetDisplayMode("Olvex", 0, 0, width, height, false, 0);
      return true;
    }
    return !options.openWindow || PluginWindow::Create(window, width, height) != nullptr;
  }
  void Frame() override {
    int frame = frames.fetch_add(1);
    if (frame == options.throwInFrame) throw std::runtime_error("frame broke");
    if (GameWindow* window = TheGameWindow()) {
      IDirectDrawSurface7* back = window->GetDirectDrawBackSurface();
      auto* pixels = reinterpret_cast<uint32_t*>(back->Memory());
      std::fill(pixels, pixels + back->Width() * back->Height(), static_cast<uint32_t>(frame));
      window->Update(16);
    }
    Sleep(1);
  }

  std::atomic<int> frames{0};
  std::atomic<int> lastNotification{0};
};
