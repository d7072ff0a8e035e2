/*
 * Drives window and display set-up against a scripted DirectDraw: tests queue results for named
 * calls, open a plugin or standalone window, then check the requested surface caps, the mode, the
 * message boxes and the presented frames. A plugin window lives in the host's window, so a failure
 * returns null and leaves that window alone. A standalone window owns its window and may try the
 * other mode before giving up. Scripts, desktop depth and screen size must be set before the
 * window is opened, because set-up uses them. Messages go straight to WindowProc, without a
 * message loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "os/ddraw/DirectDrawScript.h"
#include "os/kernel32/Sleep.h"
#include "os/user32/FailureInjection.h"
#include "os/user32/MessageBox.h"
#include "os/user32/MessageQueue.h"
#include "platform/MessageListener.h"
#include "platform/PluginWindow.h"
#include "tests/platform/PlatformFixtures.h"

namespace {

// The results in createSurface are handed out in call order, and calls after the last one succeed,
// so an empty list is the plain success path. The caps list has an entry for each attempt, failed
// ones included.
struct ChainCase {
  const char* name;
  std::vector<HRESULT> createSurface;
  std::vector<uint32_t> expectedCaps;
  HRESULT expected;
};

// The four primaries share bit 0x0200. The video one adds 0x4000, the system one 0x0800, and the
// alpha one adds 0x0002 to the system caps. The back surface also carries 0x0800, so it is asked
// for in system memory from the start.
constexpr uint32_t kVideoPrimary = 0x4200;
constexpr uint32_t kSystemPrimary = 0x0A00;
constexpr uint32_t kAlphaPrimary = 0x0A02;
constexpr uint32_t kPlainPrimary = 0x0200;
constexpr uint32_t kBack = 0x0840;

std::string CaseName(const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; }

// A standalone window opened through its own display set-up.
GameWindow* OpenStandalone(bool fullScreen, int32_t preferredBytes, HRESULT* result) {
  // The window is registered before its display is set up and is returned even when set-up fails,
  // so that tests can look at its state. Success has to be read from the result, not from the
  // pointer.
  auto* window = new GameWindow;
  SetGameWindow(window);
  *result = window->SetDisplayMode("Olvex", 0, 0, 640, 480, fullScreen, preferredBytes);
  return window;
}

}  // namespace

class WindowedSurfaceChain : public DisplayTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(WindowedSurfaceChain, AsksForTheCapsInOrderAndEndsWithTheRightResult) {
  const ChainCase& chain = GetParam();
  ScriptDirectDrawResults("CreateSurface", chain.createSurface);
  PluginWindow* window = PluginWindow::Create(hostWindow, 640, 480);
  EXPECT_EQ(DirectDrawSurfaceCapsLog(), chain.expectedCaps);
  if (SUCCEEDED(chain.expected)) {
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TheGameWindow(), window);
    EXPECT_NE(window->GetCanvas(), nullptr);
    EXPECT_NE(window->GetDirectDrawPrimarySurface()->Clipper(), nullptr);
    EXPECT_EQ(window->GetBytesPerPixel(), 4);
  } else {
    // A failed start must leave no game window registered, but the host's window is not the
    // plugin's to destroy.
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(TheGameWindow(), nullptr);
    EXPECT_TRUE(IsWindow(hostWindow));
  }
}

// DDERR_NODIRECTDRAWHW or DDERR_OUTOFVIDEOMEMORY moves the primary from video to system memory, a
// second DDERR_NODIRECTDRAWHW moves it on to the alpha caps, and E_FAIL leads to the plain caps. A
// back surface that runs out of video memory is tried once more with the same caps. In
// EveryPrimaryButThePlainOne the three errors are used up by 0x4200, 0x0A00 and 0x0A02, then
// 0x0200 and 0x0840 succeed. DDERR_NOEXCLUSIVEMODE ends the chain at once, without a fallback.
INSTANTIATE_TEST_SUITE_P(
    Results, WindowedSurfaceChain,
    ::testing::Values(
        ChainCase{"Plain", {}, {kVideoPrimary, kBack}, DD_OK},
        ChainCase{
            "NoHardware", {DDERR_NODIRECTDRAWHW}, {kVideoPrimary, kSystemPrimary, kBack}, DD_OK},
        ChainCase{"NoVideoMemory",
                  {DDERR_OUTOFVIDEOMEMORY},
                  {kVideoPrimary, kSystemPrimary, kBack},
                  DD_OK},
        ChainCase{"NoHardwareTwice",
                  {DDERR_NODIRECTDRAWHW, DDERR_NODIRECTDRAWHW},
                  {kVideoPrimary, kSystemPrimary, kAlphaPrimary, kBack},
                  DD_OK},
        ChainCase{"EveryPrimaryButThePlainOne",
                  {DDERR_NODIRECTDRAWHW, DDERR_NODIRECTDRAWHW, E_FAIL},
                  {kVideoPrimary, kSystemPrimary, kAlphaPrimary, kPlainPrimary, kBack},
                  DD_OK},
        ChainCase{"OtherFailure", {E_FAIL}, {kVideoPrimary, kPlainPrimary, kBack}, DD_OK},
        ChainCase{"NoPrimary", {E_FAIL, E_FAIL}, {kVideoPrimary, kPlainPrimary}, E_FAIL},
        ChainCase{
            "BackRetried", {DD_OK, DDERR_OUTOFVIDEOMEMORY}, {kVideoPrimary, kBack, kBack}, DD_OK},
        ChainCase{"NoBack",
                  {DD_OK, DDERR_OUTOFVIDEOMEMORY, DDERR_OUTOFVIDEOMEMORY},
                  {kVideoPrimary, kBack, kBack},
                  DDERR_OUTOFVIDEOMEMORY},
        ChainCase{"DisplayHeldElsewhere",
                  {DDERR_NOEXCLUSIVEMODE},
                  {kVideoPrimary},
                  DDERR_NOEXCLUSIVEMODE}),
    CaseName);

class FullScreenSurfaceChain : public DisplayTest,
                               public ::testing::WithParamInterface<ChainCase> {};

TEST_P(FullScreenSurfaceChain, FallsBackToSystemMemoryAndFinallyToThePlainSetUp) {
  const ChainCase& chain = GetParam();
  ScriptDirectDrawResults("CreateSurface", chain.createSurface);
  // Starts as a failure, so a DD_OK must have come from the set-up.
  HRESULT result = E_FAIL;
  GameWindow* window = OpenStandalone(true, 0, &result);
  EXPECT_EQ(result, chain.expected);
  EXPECT_EQ(DirectDrawSurfaceCapsLog(), chain.expectedCaps);
  // Whichever fallback was taken, the display must still be exclusive, full screen and 32 bits
  // deep.
  EXPECT_TRUE(window->IsFullScreen());
  EXPECT_EQ(window->GetDirectDraw()->CooperativeLevel(), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
  EXPECT_EQ(window->GetDirectDraw()->ModeBitsPerPixel(), 32u);
}

// Running out of video memory moves the primary to system memory, while DDERR_NOFLIPHW and E_FAIL
// lead to another request with the video caps. In BothFullScreenTriesFail two errors use up the
// first two 0x4200 requests; the third succeeds and the back surface follows, so the result is
// DD_OK.
INSTANTIATE_TEST_SUITE_P(
    Results, FullScreenSurfaceChain,
    ::testing::Values(
        ChainCase{"Plain", {}, {kVideoPrimary, kBack}, DD_OK},
        ChainCase{"NoVideoMemory",
                  {DDERR_OUTOFVIDEOMEMORY},
                  {kVideoPrimary, kSystemPrimary, kBack},
                  DD_OK},
        ChainCase{"NoFlipOnce", {DDERR_NOFLIPHW}, {kVideoPrimary, kVideoPrimary, kBack}, DD_OK},
        ChainCase{"NoFlipTwice",
                  {DDERR_NOFLIPHW, DDERR_NOFLIPHW},
                  {kVideoPrimary, kVideoPrimary, kVideoPrimary, kBack},
                  DD_OK},
        ChainCase{"BothFullScreenTriesFail",
                  {E_FAIL, E_FAIL},
                  {kVideoPrimary, kVideoPrimary, kVideoPrimary, kBack},
                  DD_OK}),
    CaseName);

TEST_F(DisplayTest, DisplayHeldByAnotherProgramWarnsOnceAndFailsStartUp) {
  ScriptDirectDrawResults("CreateSurface", {DDERR_NOEXCLUSIVEMODE});
  EXPECT_EQ(PluginWindow::Create(hostWindow, 640, 480), nullptr);
  auto boxes = MessageBoxLog();
  // A display held elsewhere gets no second attempt, so the warning cannot appear twice.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, GameWindow::kBusyText);
  EXPECT_EQ(boxes[0].caption, "Warning");
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));  // the host is not told to quit
}

TEST_F(DisplayTest, SurfacesThatCannotBeWrappedFailStartUpWithoutLeaks) {
  // A single refusal hits the primary, which is wrapped first.
  factory.refuseWraps = 1;
  EXPECT_EQ(PluginWindow::Create(hostWindow, 640, 480), nullptr);
  // The back surface's wrapper refused: the first wrap (primary) works, the second not.
  struct SecondRefused final : DisplaySurfaceFactory {
    int wraps = 0;
    // The desktop is 32 bits deep here, so the 16-bit wrap plays no part.
    DisplaySurface* WrapSurface16(IDirectDrawSurface7*) override { return nullptr; }
    DisplaySurface* WrapSurface32(IDirectDrawSurface7* surface) override {
      return ++wraps == 2 ? nullptr : BuiltInDisplaySurfaceFactory().WrapSurface32(surface);
    }
    DisplayCanvas* CreateCanvas(DisplaySurface* surface) override {
      return BuiltInDisplaySurfaceFactory().CreateCanvas(surface);
    }
  } secondRefused;
  SetDisplaySurfaceFactory(&secondRefused);
  EXPECT_EQ(PluginWindow::Create(hostWindow, 640, 480), nullptr);
  // Back to the fixture's factory, whose one refused wrap is already used up; now only the canvas
  // is refused.
  SetDisplaySurfaceFactory(&factory);
  factory.refuseCanvas = true;
  EXPECT_EQ(PluginWindow::Create(hostWindow, 640, 480), nullptr);
  EXPECT_TRUE(IsWindow(hostWindow));
}

TEST_F(DisplayTest, FailedDirectDrawCallsFailStartUp) {
  for (const char* call : {"DirectDrawCreate", "QueryInterface", "GetDisplayMode",
                           "SetCooperativeLevel", "CreateClipper", "SetHWnd", "SetClipper"}) {
    SCOPED_TRACE(call);
    // Without the reset, a result left from the previous round could fail this one for the wrong
    // reason.
    ResetDirectDrawScript();
    ScriptDirectDrawResults(call, {DDERR_INVALIDPARAMS});
    EXPECT_EQ(PluginWindow::Create(hostWindow, 640, 480), nullptr);
  }
}

TEST_F(DisplayTest, AWindowTakesTheDesktopsDepthWhateverIsPreferred) {
  SetDirectDrawDesktopDepth(16);
  PluginWindow* window = PluginWindow::Create(hostWindow, 640, 480);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetBytesPerPixel(), 2);
  // Both the primary and the back surface are wrapped at the desktop's 16 bits.
  EXPECT_EQ(factory.wrappedDepths, (std::vector<int>{16, 16}));
  EXPECT_EQ(window->GetDirectDrawBackSurface()->BitsPerPixel(), 16u);
}

TEST_F(DisplayTest, APluginOnADesktopAWindowCannotShowFailsCleanly) {
  SetDirectDrawDesktopDepth(24);
  EXPECT_EQ(PluginWindow::Create(hostWindow, 640, 480), nullptr);
  EXPECT_TRUE(IsWindow(hostWindow));
  // The empty log shows that the depth is turned down before a surface is requested.
  EXPECT_TRUE(DirectDrawSurfaceCapsLog().empty());
}

TEST_F(DisplayTest, FullScreenOnADesktopOf24BitsUses16AndStopsModeSwitching) {
  SetDirectDrawDesktopDepth(24);
  HRESULT result = E_FAIL;
  GameWindow* window = OpenStandalone(true, 0, &result);
  ASSERT_EQ(result, DD_OK);
  EXPECT_EQ(window->GetBytesPerPixel(), 2);
  EXPECT_EQ(window->GetDirectDraw()->ModeBitsPerPixel(), 16u);
  // A window would have to use the desktop's 24 bits, which it cannot show, so there is no mode to
  // switch to.
  EXPECT_FALSE(window->CanSwitchMode());
}

TEST_F(DisplayTest, FullScreenUsesThePreferredDepth) {
  HRESULT result = E_FAIL;
  // A preference of 2 bytes gives a 16-bit mode although the desktop has 32 bits; a preference of
  // 0 gives 32 on the same desktop.
  GameWindow* window = OpenStandalone(true, 2, &result);
  ASSERT_EQ(result, DD_OK);
  EXPECT_EQ(window->GetDirectDraw()->ModeBitsPerPixel(), 16u);
  EXPECT_TRUE(window->CanSwitchMode());
}

TEST_F(DisplayTest, AStandaloneWindowOnA24BitDesktopGoesFullScreenOnce) {
  SetDirectDrawDesktopDepth(24);
  HRESULT result = E_FAIL;
  // A window is asked for, but set-up turns to full screen by itself, and no message box mentions
  // it.
  GameWindow* window = OpenStandalone(false, 0, &result);
  ASSERT_EQ(result, DD_OK);
  EXPECT_TRUE(window->IsFullScreen());
  EXPECT_EQ(window->GetBytesPerPixel(), 2);
  EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(DisplayTest, NoWindowAtAllOnA24BitDesktopEndsWithTheMessageInsteadOfRecursing) {
  SetDirectDrawDesktopDepth(24);
  // The count outlasts both the windowed and the full-screen attempt. If each attempt kept handing
  // over to the other, set-up would never return.
  FailUser32CallForTesting(User32Call::kCreateWindowExA, 1000);
  // Starts as success, so the failure must have been written by the set-up.
  HRESULT result = DD_OK;
  GameWindow* window = OpenStandalone(false, 0, &result);
  EXPECT_TRUE(FAILED(result));
  EXPECT_TRUE(window->IsInactive());
  auto boxes = MessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].text, GameWindow::kFailedText);
}

TEST_F(DisplayTest, AFailedStandaloneDisplayIsTriedOnceInTheOtherMode) {
  // The two errors use up the video and the plain primary, so the full-screen attempt finds the
  // script empty and succeeds.
  ScriptDirectDrawResults("CreateSurface", {E_FAIL, E_FAIL});  // the window's primary
  HRESULT result = E_FAIL;
  GameWindow* window = OpenStandalone(false, 0, &result);
  EXPECT_EQ(result, DD_OK);
  EXPECT_TRUE(window->IsFullScreen());
  EXPECT_FALSE(window->IsInactive());
  EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(DisplayTest, ForcedFullScreenWhenTheScreenCannotHoldTheWindow) {
  // A screen exactly as large as the picture already counts as too small for a window.
  SetScreenSize(640, 480);
  HRESULT result = E_FAIL;
  GameWindow* window = OpenStandalone(false, 0, &result);
  EXPECT_EQ(result, DD_OK);
  EXPECT_TRUE(window->IsFullScreen());
  EXPECT_FALSE(window->CanSwitchMode());
  // The key that otherwise toggles the mode must do nothing while switching is off.
  GameWindow::WindowProc(window->GetHwnd(), WM_SYSKEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(window->IsFullScreen());
}

class PresentTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    window = PluginWindow::Create(hostWindow, 640, 480);
    ASSERT_NE(window, nullptr);
    back = window->GetDirectDrawBackSurface();
  }
  PluginWindow* window = nullptr;
  IDirectDrawSurface7* back = nullptr;
};

TEST_F(PresentTest, NothingIsShownBeforeRenderingIsEnabled) {
  // Both ways to show a frame, the update and the paint, are held back until rendering is enabled.
  window->Update(16);
  GameWindow::WindowProc(hostWindow, WM_PAINT, 0, 0);
  EXPECT_EQ(presenter.Count(), 0);
}

TEST_F(PresentTest, TheBackSurfaceGoesToTheClientAreaOnTheScreen) {
  window->SetRenderingEnabled(true);
  FirstPixel(back) = 0x00112233;
  window->Update(16);
  ASSERT_EQ(presenter.Count(), 1);
  EXPECT_EQ(presenter.LastFirstPixel(), 0x00112233u);
  DirectDrawFrame frame = presenter.Last();
  // The client area starts at 50, 60 on the screen, so it ends at 50 + 640 = 690 and 60 + 480 =
  // 540.
  EXPECT_EQ(frame.destination.left, 50);
  EXPECT_EQ(frame.destination.top, 60);
  EXPECT_EQ(frame.destination.right, 690);
  EXPECT_EQ(frame.destination.bottom, 540);
  EXPECT_EQ(frame.width, 640u);
  EXPECT_EQ(frame.window, hostWindow);
}

TEST_F(PresentTest, APaintShowsTheLastFinishedFrameNotTheOneBeingDrawn) {
  window->SetRenderingEnabled(true);
  GameWindow::WindowProc(hostWindow, WM_PAINT, 0, 0);
  EXPECT_EQ(presenter.Count(), 0);  // nothing finished yet
  FirstPixel(back) = 1;
  window->Update(16);
  FirstPixel(back) = 2;  // half-drawn next frame
  GameWindow::WindowProc(hostWindow, WM_PAINT, 0, 0);
  // One frame came from the update and one from the second paint. The pixel is still 1, so the
  // paint did not read the back surface, which already holds 2.
  EXPECT_EQ(presenter.Count(), 2);
  EXPECT_EQ(presenter.LastFirstPixel(), 1u);
}

TEST_F(PresentTest, AnInactiveWindowOnlySleeps) {
  window->SetRenderingEnabled(true);
  std::vector<uint32_t> sleeps;
  SetSleepHook([&](uint32_t milliseconds) {
    sleeps.push_back(milliseconds);
    return true;
  });
  GameWindow::WindowProc(hostWindow, WM_SIZE, SIZE_MINIMIZED, 0);
  window->Update(16);
  window->Update(16);
  // The hook refers to the local vector, so it is removed before the vector goes away.
  SetSleepHook(nullptr);
  // While minimized, each update sleeps 10 ms and shows nothing, which keeps the loop from
  // spinning.
  EXPECT_EQ(sleeps, (std::vector<uint32_t>{10, 10}));
  EXPECT_EQ(presenter.Count(), 0);
  GameWindow::WindowProc(hostWindow, WM_SIZE, SIZE_RESTORED, 0);
  window->Update(16);
  EXPECT_EQ(presenter.Count(), 1);
}

TEST_F(PresentTest, ALostScreenIsRestoredAndAFailedRestoreStopsPresenting) {
  window->SetRenderingEnabled(true);
  window->GetDirectDrawPrimarySurface()->MarkLost();
  window->Update(16);
  EXPECT_FALSE(window->IsInactive());
  window->Update(16);
  // Two updates give one frame, because the first is spent on restoring the lost surface.
  EXPECT_EQ(presenter.Count(), 1);
  window->GetDirectDrawPrimarySurface()->MarkLost();
  // A failed restore makes the window inactive, and it stays so until the WM_SIZE below activates
  // it again.
  ScriptDirectDrawResults("Restore", {DDERR_SURFACELOST});
  window->Update(16);
  EXPECT_TRUE(window->IsInactive());
  ScriptDirectDrawResults("Blt", {E_FAIL});
  GameWindow::WindowProc(hostWindow, WM_SIZE, SIZE_RESTORED, 0);
  window->Update(16);  // other blit failures are ignored
  EXPECT_FALSE(window->IsInactive());
}

TEST_F(PresentTest, ShutdownKeepsTheHostsWindowAndLeavesNothingToPresent) {
  window->SetRenderingEnabled(true);
  window->Update(16);
  window->Shutdown();
  EXPECT_TRUE(IsWindow(hostWindow));
  EXPECT_EQ(window->GetHwnd(), nullptr);
  EXPECT_EQ(window->GetCanvas(), nullptr);
  EXPECT_EQ(window->GetDirectDraw(), nullptr);
  // After shutdown an update and a paint must both do nothing, so the count stays at the one
  // earlier frame.
  window->Update(16);
  GameWindow::WindowProc(hostWindow, WM_PAINT, 0, 0);
  EXPECT_EQ(presenter.Count(), 1);
  // Giving up the cooperative level has to be the last DirectDraw call of the shutdown.
  auto calls = DirectDrawCallLog();
  EXPECT_EQ(calls.back(), "SetCooperativeLevel");
}

TEST_F(DisplayTest, AStandaloneModeSwitchRebuildsTheDisplayAndTellsTheListeners) {
  class Events final : public MessageListener {
   public:
    // The wParam carries the new mode: 1 for full screen, 0 for a window.
    void OnMessage(UINT message, WPARAM wParam, LPARAM) override {
      if (message == static_cast<UINT>(AppEvent::FullScreenChanged)) changes.push_back(wParam);
    }
    std::vector<WPARAM> changes;
  } events;
  HRESULT result = E_FAIL;
  GameWindow* window = OpenStandalone(false, 0, &result);
  ASSERT_EQ(result, DD_OK);
  window->GetMessageListeners()->Add(&events);
  // Kept because the switch destroys this window, after which GetHwnd no longer returns its
  // handle.
  HWND windowed = window->GetHwnd();
  // The window is already in this mode, so the listeners hear nothing.
  window->SetFullScreen(false);
  EXPECT_TRUE(events.changes.empty());
  GameWindow::WindowProc(window->GetHwnd(), WM_SYSKEYDOWN, VK_RETURN, 0);  // Alt+Enter
  EXPECT_TRUE(window->IsFullScreen());
  EXPECT_FALSE(IsWindow(windowed));  // its own window is rebuilt
  EXPECT_EQ(window->GetDirectDraw()->CooperativeLevel(), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
  window->ToggleFullScreen();
  EXPECT_FALSE(window->IsFullScreen());
  EXPECT_EQ(events.changes, (std::vector<WPARAM>{1, 0}));
  // The listener is a local object and must leave the list before it goes out of scope.
  window->GetMessageListeners()->Remove(&events);
}
