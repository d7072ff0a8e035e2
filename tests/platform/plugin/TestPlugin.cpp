// A game library for the host program's tests: its five exports drive a HostGame that
// fills the frame with the colour of its "pattern" parameter, marks the last click with a
// red square and shows the last typed character as a grey square at the top left. It
// echoes its parameter and its input to the host as notifications.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "platform/PluginWindow.h"

namespace {

// Side in pixels of both squares. The click's square reaches from 8 pixels left of and above the
// click to 7 right of and below it.
constexpr int32_t kMarker = 16;

// Reads up to six hex digits. When the text doesn't start with one, sscanf leaves the value alone
// and the blue default 0x3366CC stands. Shorter text fills the low digits: "ff" gives 0x0000FF.
uint32_t ParseColour(const std::string& text) {
  unsigned value = 0x3366CC;
  std::sscanf(text.c_str(), "%6x", &value);
  return value;
}

// Window input as the pattern shows it; written on the host's thread, read on the game's.
struct EchoedInput {
  // -1 means no click yet; the drawing tests clickX alone for that.
  std::atomic<int32_t> clickX{-1};
  std::atomic<int32_t> clickY{-1};
  std::atomic<int32_t> character{-1};
};

// Draws the whole picture anew at each update. It keeps a bare pointer to the game's input, so it
// must not be updated once the game is gone.
class PatternTask final : public Task {
 public:
  PatternTask(uint32_t colour, EchoedInput* input) : colour_(colour), input_(input) {}

  void Update(int32_t) override {
    GameWindow* window = TheGameWindow();
    IDirectDrawSurface7* back = window != nullptr ? window->GetDirectDrawBackSurface() : nullptr;
    if (back == nullptr) return;
    DDSURFACEDESC2 desc;
    if (FAILED(back->Lock(nullptr, &desc, DDLOCK_WAIT))) return;
    // The background comes first: it wipes the squares of the last frame, and the new ones are
    // drawn over it.
    Fill(desc, 0, 0, desc.dwWidth, desc.dwHeight, colour_);
    if (int32_t x = input_->clickX.load(); x >= 0) {
      Fill(desc, x - kMarker / 2, input_->clickY.load() - kMarker / 2, kMarker, kMarker, 0xFF0000);
    }
    if (int32_t c = input_->character.load(); c >= 0) {
      uint32_t grey = static_cast<uint32_t>(c);
      // The code is used for all three channels: 'A' (65, 0x41) gives 0x414141.
      Fill(desc, 0, 0, kMarker, kMarker, grey << 16 | grey << 8 | grey);
    }
    back->Unlock(nullptr);
  }

 private:
  static void Fill(const DDSURFACEDESC2& desc, int32_t left, int32_t top, int32_t width,
                   int32_t height, uint32_t rgb) {
    // The far edges come from the unclipped left and top, so a square over the border is cut and
    // not shifted. For a click at x = 3, left is -5 and right is 11, and columns 0 to 10 are
    // painted.
    const int32_t right = std::min<int32_t>(left + width, static_cast<int32_t>(desc.dwWidth));
    const int32_t bottom = std::min<int32_t>(top + height, static_cast<int32_t>(desc.dwHeight));
    const bool wide = desc.ddpfPixelFormat.dwRGBBitCount == 32;
    // Packs the colour into 5, 6 and 5 bits for 16-bit surfaces by dropping the low bits of each
    // channel: 0x3366CC becomes 0x3339.
    const uint16_t narrow = static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) |
                                                  ((rgb >> 3) & 0x001F));
    for (int32_t y = std::max(top, 0); y < bottom; ++y) {
      // The pitch counts bytes and may exceed the visible width, so rows are stepped in bytes
      // before the cast to pixels.
      auto* row = static_cast<uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch;
      for (int32_t x = std::max(left, 0); x < right; ++x) {
        if (wide) {
          reinterpret_cast<uint32_t*>(row)[x] = rgb;
        } else {
          reinterpret_cast<uint16_t*>(row)[x] = narrow;
        }
      }
    }
  }

  uint32_t colour_;
  EchoedInput* input_;
};

class PatternGame final : public HostGame, public MessageListener {
 public:
  // Leaves the listener list first, so that the window can't call a game that is being destroyed.
  // The timer goes while input_ still exists, since members are destroyed only after this body.
  // The window is null if it was never created.
  ~PatternGame() override {
    if (GameWindow* window = TheGameWindow()) {
      if (window->GetMessageListeners() != nullptr) window->GetMessageListeners()->Remove(this);
      window->Shutdown();
    }
    ReleaseFrameTimer();
    ReleaseGameWindow();
  }

  void OnHostNotification(int32_t, int32_t) override {}

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    HostGame::Init(host, window, name, width, height);
    std::string pattern = GetStringParameter("pattern", "3366cc");
    Notify("param",
           "pattern=" + pattern + " echo=" + (GetBoolParameter("echo", true) ? "on" : "off"));
    PluginWindow* pluginWindow = PluginWindow::Create(window, width, height);
    if (pluginWindow == nullptr) return false;
    pluginWindow->GetMessageListeners()->Add(this);
    pluginWindow->SetCursorShape(1);
    FrameTimer* timer = FrameTimer::Create();
    timer->SetFrameRate(60, 16);
    // Drawing and window are both tasks of this timer, so Frame() has nothing to do but step it.
    timer->AddTask(new PatternTask(ParseColour(pattern), &input_));
    timer->AddTask(pluginWindow);
    return true;
  }

  void Frame() override { TheFrameTimer()->Step(); }

  void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The low word is x and the high word y: 0x0014000A is (10, 20). Both come out as 0 to 65535,
    // so a click can't be mistaken for the -1 of "no click".
    int32_t x = lParam & 0xFFFF, y = (lParam >> 16) & 0xFFFF;
    if (message == WM_LBUTTONDOWN) {
      input_.clickX.store(x);
      input_.clickY.store(y);
      Notify("input", "click " + std::to_string(x) + " " + std::to_string(y));
    } else if (message == WM_CHAR) {
      input_.character.store(static_cast<int32_t>(wParam));
      Notify("input", "char " + std::to_string(wParam));
    } else if (message == WM_KEYDOWN) {
      Notify("input", "key " + std::to_string(wParam));
    }
  }

 private:
  // Without a host interface the notification is dropped silently.
  void Notify(const std::string& what, const std::string& text) {
    if (GetHostInterface() != nullptr) GetHostInterface()->CallHost(what.c_str(), text.c_str());
  }

  EchoedInput input_;
};

HostGame* MakePatternGame() { return new PatternGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakePatternGame)
