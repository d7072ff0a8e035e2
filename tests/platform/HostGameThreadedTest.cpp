/*
 * Runs a host game on its own thread and checks its life cycle: creation, start, frames, quitting,
 * errors and release. Tests go through the exported functions, with the test thread playing the
 * host, and steer the game by static options set before it is created. They watch it through its
 * atomic counters and state flags, polling with a time limit because the two threads are not
 * otherwise synchronised. One game exists at a time, and releasing it waits for its thread.
 */
#include <gtest/gtest.h>

#include <thread>

#include "os/ddraw/DirectDrawScript.h"
#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/Sleep.h"
#include "os/user32/MessageBox.h"
#include "os/user32/MessageQueue.h"
#include "platform/HostGameExports.h"
#include "tests/platform/PlatformFixtures.h"
#include "tests/platform/TestGames.h"

namespace {

class HostGameThreaded : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // The options are static and would carry over from the test before.
    TestGame::options = TestGameOptions{};
  }
  void TearDown() override {
    // The game goes before the display, because its thread may still be drawing. This also covers
    // tests that do not release the game themselves.
    ReleaseHostGame();
    EXPECT_EQ(TestGame::alive.load(), 0);
    DisplayTest::TearDown();
  }
  TestGame* Create() {
    std::string name = "game";
    // A refused creation returns null, which the cast keeps, so callers can test for it.
    return static_cast<TestGame*>(
        CreateHostGame(&TestGame::Make, &host, hostWindow, &name, 640, 480));
  }
  // Polls for up to 5000 sleeps of 1 ms. A failed ASSERT leaves only this helper, so the calling
  // test goes on.
  void WaitForFrames(TestGame* game, int count) {
    for (int wait = 0; wait < 5000 && game->frames.load() < count; ++wait) Sleep(1);
    ASSERT_GE(game->frames.load(), count);
  }
  FakeHost host;
};

}  // namespace

TEST_F(HostGameThreaded, AReleaseRightAfterTheStartWaitsForTheThread) {
  // Many rounds vary how far the new thread has come when the release arrives, from not yet in its
  // loop to already running frames.
  for (int round = 0; round < 50; ++round) {
    TestGame* game = Create();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(StartHostGame());
    EXPECT_TRUE(game->IsRunning() || game->IsStopped());
    ReleaseHostGame();
    EXPECT_EQ(CurrentHostGame(), nullptr);
    EXPECT_EQ(TestGame::alive.load(), 0);
  }
}

TEST_F(HostGameThreaded, ASecondStartAndASecondGameAreRefused) {
  TestGame* game = Create();
  ASSERT_NE(game, nullptr);
  std::string name = "other";
  EXPECT_EQ(CreateHostGame(&TestGame::Make, &host, hostWindow, &name, 640, 480), nullptr);
  ASSERT_TRUE(StartHostGame());
  EXPECT_FALSE(StartHostGame());
  WaitForFrames(game, 3);
  ReleaseHostGame();
  EXPECT_EQ(TestGame::alive.load(), 0);
}

TEST_F(HostGameThreaded, AGameThatCouldNotStartItsThreadStaysCreated) {
  TestGame* game = Create();
  // Only the next thread creation fails. The game stays current and stopped, so the second start
  // can succeed with the same object.
  FailKernel32CallForTesting(Kernel32Call::kCreateThread);
  EXPECT_FALSE(StartHostGame());
  EXPECT_TRUE(game->IsStopped());
  EXPECT_FALSE(game->IsRunning());
  EXPECT_TRUE(StartHostGame());
  WaitForFrames(game, 1);
}

TEST_F(HostGameThreaded, ExportsWithoutAGameDoNothing) {
  EXPECT_FALSE(StartHostGame());
  // Starts at a value other than 0 to show that the result is written even when no game handles
  // the message.
  LRESULT result = 5;
  EXPECT_FALSE(ProcessHostMessage(WM_PAINT, 0, 0, &result));
  EXPECT_EQ(result, 0);
  ReceiveHostNotification(1, 2);
  ReleaseHostGame();
  EndCurrentGame();
}

// Each failure is switched off before the next is tried, so every refusal has a single cause. An
// exception, a failed Init and a failed window setup must all end with null and no game left
// alive.
TEST_F(HostGameThreaded, StartUpFailuresAndErrorsReleaseTheGame) {
  TestGame::options.throwInInit = true;
  EXPECT_EQ(Create(), nullptr);
  EXPECT_EQ(CurrentHostGame(), nullptr);
  TestGame::options.throwInInit = false;
  TestGame::options.failInit = true;
  EXPECT_EQ(Create(), nullptr);
  EXPECT_EQ(TestGame::alive.load(), 0);
  TestGame::options.failInit = false;
  SetDirectDrawDesktopDepth(24);  // a display that cannot be set up
  TestGame::options.openWindow = true;
  EXPECT_EQ(Create(), nullptr);
  EXPECT_EQ(TheGameWindow(), nullptr);
  EXPECT_TRUE(IsWindow(hostWindow));
}

TEST_F(HostGameThreaded, AnErrorInAFrameStopsTheThreadNotTheProcess) {
  TestGame::options.throwInFrame = 2;
  TestGame* game = Create();
  ASSERT_TRUE(StartHostGame());
  for (int wait = 0; wait < 5000 && !game->IsStopped(); ++wait) Sleep(1);
  EXPECT_TRUE(game->IsStopped());
  // With throwInFrame at 2 the counter must stop at exactly 3: the loop runs no further frame
  // after the error.
  EXPECT_EQ(game->frames.load(), 3);
}

TEST_F(HostGameThreaded, AQuitOnTheGameThreadsQueueEndsTheLoopAfterItIsDispatched) {
  TestGame* game = Create();
  ASSERT_TRUE(StartHostGame());
  // A thread can receive posted messages only once it has a message queue. After two frames the
  // loop is running and the thread id is set.
  WaitForFrames(game, 2);
  ASSERT_NE(game->GetGameThreadId(), 0u);
  PostThreadMessageA(game->GetGameThreadId(), WM_QUIT, 0, 0);
  for (int wait = 0; wait < 5000 && !game->IsStopped(); ++wait) Sleep(1);
  EXPECT_TRUE(game->IsStopped());
  EXPECT_FALSE(game->IsRunning());
}

TEST_F(HostGameThreaded, AQuitAskedBeforeTheStartIsKept) {
  TestGame* game = Create();
  // The start must not reset the request, so the thread ends without running a frame.
  game->RequestQuit();
  ASSERT_TRUE(StartHostGame());
  for (int wait = 0; wait < 5000 && !game->IsStopped(); ++wait) Sleep(1);
  EXPECT_EQ(game->frames.load(), 0);
}

TEST_F(HostGameThreaded, TheLoopEnablesRenderingAndShowsTheArrow) {
  TestGame::options.openWindow = true;
  TestGame* game = Create();
  ASSERT_NE(game, nullptr);
  auto* window = ObjectCast<PluginWindow>(TheGameWindow());
  ASSERT_NE(window, nullptr);
  // Sets a shape other than the arrow, so the arrow seen later must come from the loop.
  window->SetCursorShape(1);
  EXPECT_FALSE(window->IsRenderingEnabled());
  ASSERT_TRUE(StartHostGame());
  WaitForFrames(game, 3);
  EXPECT_TRUE(window->IsRenderingEnabled());
  EXPECT_EQ(CursorId(window->GetCurrentCursor()), IDC_ARROW);
  EXPECT_GE(presenter.Count(), 1);
  ReceiveHostNotification(3, 4);
  // Both arguments are packed into one number: 3 * 1000 + 4.
  EXPECT_EQ(game->lastNotification.load(), 3004);
}

TEST_F(HostGameThreaded, ClosingTheWindowEndsTheGameThroughTheHost) {
  TestGame::options.openWindow = true;
  TestGame* game = Create();
  ASSERT_TRUE(StartHostGame());
  WaitForFrames(game, 1);
  LRESULT result = 1;
  // The message is reported as not handled, yet the game ends and the host is told exactly once.
  EXPECT_FALSE(ProcessHostMessage(WM_CLOSE, 0, 0, &result));
  for (int wait = 0; wait < 5000 && !game->IsStopped(); ++wait) Sleep(1);
  EXPECT_TRUE(game->IsStopped());
  auto calls = host.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, kGameEndedNotification);
  EXPECT_TRUE(IsWindow(hostWindow));
}

TEST_F(HostGameThreaded, AFatalDisplayErrorEndsTheGameButNotTheHost) {
  // One failure for each display mode leaves nothing to fall back on. The game is still created
  // after a single message box, but its thread stops before the first frame. The quit must not
  // land in the queue of the thread that created the window, which is the host's.
  ScriptDirectDrawResults("DirectDrawCreate", {E_FAIL, E_FAIL});  // both modes fail
  TestGame::options.openStandaloneWindow = true;
  TestGame* game = Create();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].caption, "Error");
  ASSERT_TRUE(StartHostGame());
  for (int wait = 0; wait < 5000 && !game->IsStopped(); ++wait) Sleep(1);
  EXPECT_TRUE(game->IsStopped());
  EXPECT_EQ(game->frames.load(), 0);
  EXPECT_TRUE(host.Calls().empty());
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));  // nothing for the host's loop
}

TEST_F(HostGameThreaded, PaintsFromTheHostsThreadNeverShowATornFrame) {
  // Assumes that a finished frame has one colour throughout, so differing first and last pixels
  // mean it was shown half drawn. The counters are atomic because both the game's thread and the
  // host's paints present frames.
  class TearCheck final : public DirectDrawPresenter {
   public:
    void PresentFrame(const DirectDrawFrame& frame) override {
      const auto* first = reinterpret_cast<const uint32_t*>(frame.pixels);
      // The pitch counts bytes, so the row offset is added before the cast to pixels.
      const auto* last = reinterpret_cast<const uint32_t*>(
          frame.pixels + static_cast<size_t>(frame.height - 1) * frame.pitch);
      if (first[0] != last[frame.width - 1]) ++torn;
      ++shown;
    }
    std::atomic<int> torn{0};
    std::atomic<int> shown{0};
  } check;
  SetDirectDrawPresenter(&check);
  TestGame::options.openWindow = true;
  TestGame* game = Create();
  ASSERT_TRUE(StartHostGame());
  for (int wait = 0; wait < 5000 && check.shown.load() == 0; ++wait) Sleep(1);
  ASSERT_GT(check.shown.load(), 0);  // a frame has been finished
  for (int paint = 0; paint < 200; ++paint) {
    LRESULT result = 0;
    ProcessHostMessage(WM_PAINT, 0, 0, &result);
  }
  // The target is computed once, before the wait begins, so two further frames must finish after
  // the paints.
  WaitForFrames(game, game->frames.load() + 2);
  // The thread must be gone before the presenter is switched back, and the switch must happen
  // before check goes out of scope.
  ReleaseHostGame();
  SetDirectDrawPresenter(&presenter);
  // At least one frame was shown before the 200 paints, so every paint must have presented one.
  EXPECT_GT(check.shown.load(), 200);
  EXPECT_EQ(check.torn.load(), 0);
}
