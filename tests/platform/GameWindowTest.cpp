/*
 * Checks how a plugin window reacts to the messages its host forwards, and how the listener list
 * behaves while it is being walked. The fixture creates the window on a host window and registers
 * a recording listener. Tests then call the window procedure directly and compare the recorded
 * messages, the window's state and the system's cursor, capture and clipboard. Throughout, the
 * host window must stay alive and its message queue must get no quit from the plugin.
 */
#include <gtest/gtest.h>

#include <vector>

#include "os/kernel32/FailureInjection.h"
#include "os/user32/Clipboard.h"
#include "os/user32/FailureInjection.h"
#include "os/user32/MessageQueue.h"
#include "platform/PluginWindow.h"
#include "platform/WindowScenes.h"
#include "tests/platform/PlatformFixtures.h"

namespace {

struct Seen {
  UINT message;
  WPARAM wParam;
};

class RecordingListener final : public MessageListener {
 public:
  // The message is recorded before the callback runs, so a callback that changes the list cannot
  // lose the entry.
  void OnMessage(UINT message, WPARAM wParam, LPARAM) override {
    seen.push_back({message, wParam});
    if (onMessage) onMessage();
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> messages;
    for (const Seen& entry : seen) messages.push_back(entry.message);
    return messages;
  }
  std::vector<Seen> seen;
  std::function<void()> onMessage;
};

class ClosingScenes final : public WindowScenes {
 public:
  // Counts the request even when there is no scene to close, so a test can tell an unanswered
  // request from one never made.
  bool CloseCurrentScene() override {
    ++closes;
    return hasScene;
  }
  bool hasScene = true;
  int closes = 0;
};

// Application events reach listeners through the same OnMessage as window messages, so they are
// compared as plain message numbers.
constexpr UINT kDeactivated = static_cast<UINT>(AppEvent::Deactivated);
constexpr UINT kActivated = static_cast<UINT>(AppEvent::Activated);

class WindowProcTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    window = PluginWindow::Create(hostWindow, 640, 480);
    ASSERT_NE(window, nullptr);
    window->GetMessageListeners()->Add(&listener);
  }
  // Bypasses the message queue, so all effects of the message are visible when this returns.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return GameWindow::WindowProc(hostWindow, message, wParam, lParam);
  }
  PluginWindow* window = nullptr;
  RecordingListener listener;
};

}  // namespace

// Each event follows the message that caused it. WM_SETFOCUS reports an activation although the
// window is already active, and an unknown number such as 0x1234 is passed on without an event.
TEST_F(WindowProcTest, ListenersSeeEveryMessageFirstAndTheEventsAfterIt) {
  Send(WM_SIZE, SIZE_MINIMIZED);
  EXPECT_TRUE(window->IsInactive());
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));  // the repaint asked for
  EXPECT_EQ(message.message, WM_PAINT);
  Send(WM_SIZE, SIZE_RESTORED);
  EXPECT_FALSE(window->IsInactive());
  Send(WM_SETFOCUS);
  Send(0x1234);
  EXPECT_EQ(listener.Messages(), (std::vector<UINT>{WM_SIZE, kDeactivated, WM_SIZE, kActivated,
                                                    WM_SETFOCUS, kActivated, 0x1234}));
}

TEST_F(WindowProcTest, LosingTheFocusInAWindowKeepsPresenting) {
  Send(WM_KILLFOCUS);
  EXPECT_FALSE(window->IsInactive());
  EXPECT_FALSE(window->HasFocus());
  EXPECT_EQ(listener.Messages(), (std::vector<UINT>{WM_KILLFOCUS, kDeactivated}));
  // Losing the focus did not make the window inactive, so the test sets the state by hand.
  // WM_ACTIVATEAPP with 0 leaves it alone, while WM_ACTIVATEAPP with 1 and WM_NCPAINT each clear
  // it.
  window->SetInactive(true);
  Send(WM_ACTIVATEAPP, 0);
  EXPECT_TRUE(window->IsInactive());
  Send(WM_ACTIVATEAPP, 1);
  EXPECT_FALSE(window->IsInactive());
  window->SetInactive(true);
  Send(WM_NCPAINT);
  EXPECT_FALSE(window->IsInactive());
}

TEST_F(WindowProcTest, ThePluginNeverSwitchesModesOrShowsTheHostsWindow) {
  Send(WM_SYSKEYDOWN, VK_RETURN);
  Send(WM_SIZE, SIZE_MAXIMIZED);
  EXPECT_FALSE(window->IsFullScreen());
  EXPECT_FALSE(IsWindowVisible(hostWindow));
  EXPECT_EQ(Send(WM_SYSCOMMAND, SC_KEYMENU), 0);
  // The host's loop shares this thread's queue, so a WM_QUIT posted on destruction would end the
  // host. The queue must therefore stay empty.
  Send(WM_DESTROY);
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(IsWindow(hostWindow));
}

TEST_F(WindowProcTest, TheLeftButtonCapturesTheMouseAndShowsTheCursor) {
  window->SetCursorShape(3);
  // Clearing the cursor behind the window's back proves that the button press, and later
  // WM_SETCURSOR, applies the requested shape again.
  SetCursor(nullptr);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeMouseLParam(5, 6));
  EXPECT_EQ(GetCapture(), hostWindow);
  EXPECT_EQ(CursorId(GetCursor()), IDC_HAND);
  Send(WM_LBUTTONUP);
  EXPECT_EQ(GetCapture(), nullptr);
  SetCursor(nullptr);
  Send(WM_SETCURSOR);
  EXPECT_EQ(CursorId(GetCursor()), IDC_HAND);
}

// The answer is 0 whether or not a scene was closed. Default handling of WM_CLOSE would destroy
// the window, which belongs to the host.
TEST_F(WindowProcTest, CloseGoesToTheCurrentScene) {
  ClosingScenes scenes;
  RegisterWindowScenes(&scenes);
  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_EQ(scenes.closes, 1);
  scenes.hasScene = false;
  EXPECT_EQ(Send(WM_CLOSE), 0);  // no game here to end: nothing else happens
  EXPECT_EQ(scenes.closes, 2);
  EXPECT_TRUE(IsWindow(hostWindow));
}

TEST_F(WindowProcTest, CursorShapesMapToSystemCursors) {
  // Values outside the known shapes, here 9 and -1, fall back to the arrow, while 0 gives cursor
  // id 0. The 0 entry must stay last, because the check after the loop relies on it being the
  // current shape.
  const std::pair<int32_t, uint32_t> shapes[] = {
      {1, IDC_APPSTARTING}, {2, IDC_ARROW}, {3, IDC_HAND},   {4, IDC_HELP}, {5, IDC_WAIT},
      {6, IDC_IBEAM},       {9, IDC_ARROW}, {-1, IDC_ARROW}, {0, 0}};
  for (const auto& [shape, id] : shapes) {
    SCOPED_TRACE(shape);
    window->SetCursorShape(shape);
    EXPECT_EQ(CursorId(window->GetRequestedCursor()), id);
    EXPECT_EQ(CursorId(GetCursor()), id);
  }
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  window->SetCursorShape(0);  // already current: not applied again
  EXPECT_EQ(CursorId(GetCursor()), IDC_WAIT);
}

TEST_F(WindowProcTest, ClipboardCopiesAndPastesText) {
  window->CopyToClipboard("answer 42");
  EXPECT_EQ(ClipboardTextForTesting(), "answer 42");
  EXPECT_EQ(window->PasteFromClipboard(), "answer 42");
  SetClipboardTextFromHost("");
  EXPECT_EQ(window->PasteFromClipboard(), "");
}

// An injected failure hits one call and is then used up, so it is armed again before each attempt.
// A failed open leaves the old text in place, but after a refused set even "kept" is gone. The
// last copy and paste shows that the clipboard still works after all the failures.
TEST_F(WindowProcTest, ClipboardFailuresLeaveNothingBehind) {
  window->CopyToClipboard("kept");
  FailUser32CallForTesting(User32Call::kOpenClipboard);
  window->CopyToClipboard("lost");
  EXPECT_EQ(ClipboardTextForTesting(), "kept");
  FailUser32CallForTesting(User32Call::kOpenClipboard);
  EXPECT_EQ(window->PasteFromClipboard(), "");
  FailUser32CallForTesting(User32Call::kSetClipboardData);
  window->CopyToClipboard("refused");  // the block goes back to the window, which frees it
  EXPECT_EQ(window->PasteFromClipboard(), "");
  FailKernel32CallForTesting(Kernel32Call::kGlobalAlloc);
  window->CopyToClipboard("no memory");
  EXPECT_EQ(window->PasteFromClipboard(), "");
  window->CopyToClipboard("again");
  EXPECT_EQ(window->PasteFromClipboard(), "again");
}

TEST(MessageListenerList, KeepsEachListenerOnceAndSurvivesChangesDuringTheWalk) {
  Ref<MessageListenerList> list(new MessageListenerList);
  RecordingListener first, second, third;
  list->Add(&first);
  list->Add(&second);
  // Adding a listener a second time changes nothing, so the count stays at 2.
  list->Add(&first);
  EXPECT_EQ(list->Count(), 2);
  // The first listener changes the list from inside the walk. The second is removed before its
  // turn and must not be called any more.
  first.onMessage = [&] {
    EXPECT_TRUE(list->IsBusy());
    list->Remove(&second);
    list->Add(&third);
  };
  list->Dispatch(WM_PAINT, 0, 0);
  EXPECT_TRUE(second.seen.empty());
  EXPECT_TRUE(third.seen.empty());  // added during the walk: from the next one on
  EXPECT_FALSE(list->IsBusy());
  // Without the reset, the next dispatch would run the same changes again.
  first.onMessage = nullptr;
  list->Dispatch(WM_CLOSE, 0, 0);
  EXPECT_EQ(third.Messages(), std::vector<UINT>{WM_CLOSE});
  list->Remove(&first);
  // Removing a listener that is no longer listed has no effect. Only the third one remains.
  list->Remove(&first);
  EXPECT_EQ(list->Count(), 1);
}
