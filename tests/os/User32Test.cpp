/*
 * Exercises the window, message queue, cursor, clipboard, message box and global memory calls,
 * some of them from a second thread. The fixture registers a class whose procedure logs messages
 * in a shared vector, and resets queue, failures and message boxes after its tests. Tests that
 * look at the host side install a recording backend: the main thread reaches it directly, while
 * cursor calls from another thread wait for RunWindowSystemCalls. The backend is a local object,
 * so those tests remove it before they return.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/ThreadId.h"
#include "os/user32/Clipboard.h"
#include "os/user32/Cursor.h"
#include "os/user32/FailureInjection.h"
#include "os/user32/MessageBox.h"
#include "os/user32/MessageQueue.h"
#include "os/user32/Window.h"
#include "os/user32/WindowSystem.h"

namespace {

std::vector<UINT> g_seen;

LRESULT RecordingProc(HWND, UINT message, WPARAM, LPARAM) {
  g_seen.push_back(message);
  // The fixed 7 shows that DispatchMessageA passes on the procedure's own result.
  return 7;
}

class User32 : public ::testing::Test {
 protected:
  void SetUp() override {
    // The vector outlives a test, so a WM_DESTROY from the previous one would spoil exact
    // comparisons.
    g_seen.clear();
    ClearMessageQueueForTesting();
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &RecordingProc;
    windowClass.lpszClassName = "User32Test";
    RegisterClassA(&windowClass);
  }
  void TearDown() override {
    // The name must be free for the next SetUp, since registering it a second time returns 0.
    UnregisterClassA("User32Test", nullptr);
    ClearMessageQueueForTesting();
    ResetUser32FailuresForTesting();
    ResetMessageBoxes();
  }
  // Different values for x and y let the coordinate checks notice swapped axes.
  HWND Create(int32_t x = 30, int32_t y = 40) {
    return CreateWindowExA(0, "User32Test", "", 0, x, y, 640, 480, nullptr, nullptr, nullptr,
                           nullptr);
  }
};

// Records what the main thread was asked to do.
class RecordingBackend final : public WindowSystemBackend {
 public:
  void ShowCursor(uint32_t id) override { cursors.push_back(id); }
  void CaptureMouse(bool on) override { captures.push_back(on); }
  void SetClipboardText(const std::string& utf8) override { clipboard.push_back(utf8); }
  int32_t ShowMessageBox(const std::string&, const std::string&, uint32_t) override {
    ++boxes;
    // An MB_OK box is otherwise answered with IDOK, so IDNO proves that the backend was asked.
    return IDNO;
  }
  void Wake() override { ++wakes; }

  std::vector<uint32_t> cursors;
  std::vector<bool> captures;
  std::vector<std::string> clipboard;
  int boxes = 0;
  std::atomic<int> wakes{0};
};

}  // namespace

TEST_F(User32, WindowsGetCreateAndDestroyAndKnowTheirRectangles) {
  HWND window = Create();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(g_seen, std::vector<UINT>{WM_CREATE});
  RECT client;
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  POINT origin;
  // The client point 0, 0 lands on the window's own position, 30, 40.
  ClientToScreen(window, &origin);
  EXPECT_EQ(origin.x, 30);
  EXPECT_EQ(origin.y, 40);
  ScreenToClient(window, &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_EQ(g_seen.back(), WM_DESTROY);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(GetClientRect(window, &client));
  EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(User32, ClassesAndWindowsFailWhereTheRealCallsFail) {
  WNDCLASSA twice;
  twice.lpszClassName = "User32Test";
  EXPECT_EQ(RegisterClassA(&twice), 0);
  EXPECT_EQ(
      CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  FailUser32CallForTesting(User32Call::kCreateWindowExA);
  EXPECT_EQ(Create(), nullptr);
  // The injected failure was used up by one call, so this one succeeds.
  EXPECT_NE(Create(), nullptr);
}

TEST_F(User32, PostedMessagesReachTheWindowsThreadInOrderAndQuitIsOneOfThem) {
  HWND window = Create();
  // Drops the WM_CREATE that Create has just logged.
  g_seen.clear();
  InvalidateRect(window, nullptr, true);
  PostQuitMessage(3);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_PAINT);
  EXPECT_EQ(DispatchMessageA(&message), 7);
  EXPECT_EQ(g_seen, std::vector<UINT>{WM_PAINT});
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
  // WM_QUIT belongs to no window, so no procedure runs and the result is 0, not 7.
  EXPECT_EQ(DispatchMessageA(&message), 0);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(window);
}

TEST_F(User32, EachThreadHasItsOwnQueue) {
  uint32_t mine = GetCurrentThreadId();
  bool otherSawIt = true;
  std::thread other([&] {
    MSG message;
    otherSawIt = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    PostThreadMessageA(mine, WM_QUIT, 0, 0);
  });
  // Joining first puts the other thread's message in this queue before it is drained.
  other.join();
  PostQuitMessage(0);
  EXPECT_FALSE(otherSawIt);
  MSG message;
  int quits = 0;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) quits += message.message == WM_QUIT;
  // One quit was posted by thread id from the other thread, one by PostQuitMessage here.
  EXPECT_EQ(quits, 2);
}

TEST_F(User32, CursorsAreSystemShapesAndZeroHidesThem) {
  EXPECT_EQ(LoadCursorA(nullptr, 0), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, 12345), nullptr);
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  EXPECT_EQ(CursorId(hand), IDC_HAND);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  // SetCursor returns the cursor it replaces, here the arrow.
  EXPECT_EQ(CursorId(SetCursor(hand)), IDC_ARROW);
  EXPECT_EQ(GetCursor(), hand);
}

TEST_F(User32, CallsFromOtherThreadsWaitForTheMainThreadWithoutBlocking) {
  RecordingBackend backend;
  SetWindowSystemBackend(&backend);
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  EXPECT_EQ(backend.cursors, std::vector<uint32_t>{IDC_WAIT});
  std::thread gameThread([] {
    SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
    SetCursor(nullptr);
  });
  gameThread.join();
  // The two calls from the other thread have only woken the backend; the list still holds just
  // IDC_WAIT.
  EXPECT_EQ(backend.cursors.size(), 1u);
  EXPECT_EQ(backend.wakes.load(), 2);
  RunWindowSystemCalls();
  // The waiting calls run in the order they were made, and the null cursor arrives as id 0.
  EXPECT_EQ(backend.cursors, (std::vector<uint32_t>{IDC_WAIT, IDC_IBEAM, 0}));
  SetWindowSystemBackend(nullptr);
}

TEST_F(User32, ClipboardRoundTripsLatin1AsUtf8) {
  RecordingBackend backend;
  SetWindowSystemBackend(&backend);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const char text[] = "caf\xE9";
  // The size is 5: four characters and the terminator that ends CF_TEXT data.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(block), text, sizeof text);
  GlobalUnlock(block);
  // On success the clipboard owns the block, so it is not freed here.
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  CloseClipboard();
  EXPECT_EQ(backend.clipboard, std::vector<std::string>{"caf\xC3\xA9"});

  SetClipboardTextFromHost("na\xC3\xAFve \xE2\x82\xAC");
  UINT formats[] = {CF_TEXT};
  EXPECT_EQ(GetPriorityClipboardFormat(formats, 1), static_cast<int32_t>(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  // C3 AF becomes the single byte EF; the euro sign has no Latin-1 form and turns into a question
  // mark.
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "na\xEFve ?");
  GlobalUnlock(data);
  CloseClipboard();
  SetWindowSystemBackend(nullptr);
}

TEST_F(User32, ClipboardRefusesWhatIsNotOpenOrNotText) {
  SetClipboardTextFromHost("");
  UINT formats[] = {CF_TEXT};
  EXPECT_EQ(GetPriorityClipboardFormat(formats, 1), 0);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 2);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  bool otherOpened = true;
  std::thread other([&] { otherOpened = OpenClipboard(nullptr); });
  other.join();
  EXPECT_FALSE(otherOpened);
  // A refused block still belongs to the caller, which is why it is freed below.
  EXPECT_EQ(SetClipboardData(2, block), nullptr);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  CloseClipboard();
  GlobalFree(block);
  FailUser32CallForTesting(User32Call::kOpenClipboard);
  EXPECT_FALSE(OpenClipboard(nullptr));
}

TEST_F(User32, MessageBoxesAreLoggedAndAnsweredWithoutAPerson) {
  // Only one answer is scripted: the first box takes it and the second falls back to IDOK.
  ScriptMessageBoxAnswers({IDNO});
  EXPECT_EQ(MessageBoxA(nullptr, "first", "Warning", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "second", "Error", MB_OK), IDOK);
  auto log = MessageBoxLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "first");
  EXPECT_EQ(log[1].caption, "Error");

  RecordingBackend backend;
  SetWindowSystemBackend(&backend);
  EXPECT_EQ(MessageBoxA(nullptr, "shown", "Info", MB_OK), IDNO);
  int32_t fromGameThread = 0;
  // Waiting for the main thread would hang here, because it is about to block in join. The box
  // gets IDOK at once and the backend's count stays at 1.
  std::thread gameThread([&] { fromGameThread = MessageBoxA(nullptr, "not shown", "", MB_OK); });
  gameThread.join();
  EXPECT_EQ(fromGameThread, IDOK);
  EXPECT_EQ(backend.boxes, 1);
  SetWindowSystemBackend(nullptr);
}

TEST(Kernel32GlobalMemory, BlocksAreReachedThroughTheirLockAndCanFail) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  ASSERT_NE(block, nullptr);
  // The handle is not the address of the bytes, so they can be reached only through GlobalLock.
  EXPECT_NE(GlobalLock(block), static_cast<void*>(block));
  EXPECT_EQ(GlobalSize(block), 4u);
  // False here means that the last lock is gone, not that the call failed.
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GlobalFree(block), nullptr);
  FailKernel32CallForTesting(Kernel32Call::kGlobalAlloc);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 4), nullptr);
}
