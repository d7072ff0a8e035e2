/*
 * Checks how window messages are queued and handed to listeners in groups. Post filters a message,
 * updates the key table and queues it; Update drains the queue and walks the groups from newest to
 * oldest until a listener consumes the event or an exclusive group ends the walk. Recording
 * listeners write their calls to a shared log, which Drain returns and empties after one update.
 * Later tests attach a real window, which supplies the area for clamping coordinates and for
 * checking the pointer.
 */
#include "platform/InputDispatcher.h"

#include <gtest/gtest.h>

#include "core/object/Ref.h"
#include "os/user32/Cursor.h"
#include "platform/KeyDownTable.h"
#include "platform/PluginWindow.h"
#include "tests/platform/InputProbes.h"
#include "tests/platform/PlatformFixtures.h"

using Log = std::vector<std::string>;

TEST(InputListenerGroup, AddMovesAnEarlierRegistrationAndSetOwnerReplacesTheOwner) {
  Log log;
  RecordingInput a("a", &log), b("b", &log), c("c", &log);
  InputListenerGroup group;
  group.Add(&a, false);
  group.Add(&b, false);
  // With true the listener goes to the front, and its earlier entry is dropped: a, b stays a, b
  // instead of becoming a, b, a. The null added next is ignored.
  group.Add(&a, true);
  group.Add(nullptr, true);
  EXPECT_EQ(group.GetListeners(), (std::vector<InputListener*>{&a, &b}));
  group.SetOwner(&c);
  EXPECT_EQ(group.GetListeners(), (std::vector<InputListener*>{&a, &b, &c}));
  // The owner is appended even when it is listed already; removal takes the first.
  group.SetOwner(&a);
  EXPECT_EQ(group.GetListeners(), (std::vector<InputListener*>{&a, &b, &a}));
  EXPECT_EQ(group.GetOwner(), &a);
  // Takes only the first of the two entries for a, so the one appended for the owner remains.
  group.Remove(&a);
  group.Remove(nullptr);
  EXPECT_EQ(group.GetListeners(), (std::vector<InputListener*>{&b, &a}));
}

class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest() : dispatcher(new InputDispatcher()) {}
  Log Drain() {
    dispatcher->Update(16);
    Log seen = std::move(log);
    // A moved-from vector has an unspecified content. The listeners keep pointing at this same
    // log, so it must be empty for the next round.
    log.clear();
    return seen;
  }
  Log log;
  Ref<InputDispatcher> dispatcher;
};

TEST_F(DispatcherTest, NewestGroupFirstUntilConsumedOrExclusive) {
  RecordingInput sceneOwner("scene", &log), dialogOwner("dialog", &log),
      button("button", &log, true), disabled("disabled", &log, true);
  // Set to consume, so it would end the walk if disabled listeners were asked. It appears in none
  // of the expected logs.
  disabled.SetInputEnabled(false);
  InputListenerGroup scene, dialog;
  scene.SetOwner(&sceneOwner);
  dialog.SetOwner(&dialogOwner);
  dialog.Add(&disabled, false);
  dialog.Add(&button, false);
  dispatcher->AddGroup(&scene);
  dispatcher->AddGroup(&dialog);

  struct Case {
    const char* name;
    std::function<void()> setUp;
    Log expected;
  };
  // The cases build on each other, so their order matters. The button removed in the second is
  // still missing in the third. In the fourth it is back but not asked, so the event goes on to
  // the scene.
  const std::vector<Case> cases{
      {"consumed by the newest group's widget", [] {}, {"dialog:char 65", "button:char 65"}},
      {"nobody consumes: every group is asked",
       [&] { dialog.Remove(&button); },
       {"dialog:char 65", "scene:char 65"}},
      {"exclusive hides the older group", [&] { dialog.SetExclusive(true); }, {"dialog:char 65"}},
      {"list flag clear asks the owner only",
       [&] {
         dialog.SetExclusive(false);
         dialog.Add(&button, false);
         dialog.SetUseList(false);
       },
       {"dialog:char 65", "scene:char 65"}},
      {"a removed group is not asked",
       [&] { dispatcher->RemoveGroup(&dialog); },
       {"scene:char 65"}},
  };
  for (const Case& c : cases) {
    c.setUp();
    dispatcher->Post(WM_CHAR, 65, 0);
    EXPECT_EQ(Drain(), c.expected) << c.name;
  }
}

TEST_F(DispatcherTest, MessagesMapToTheirHandlers) {
  RecordingInput input("i", &log);
  InputListenerGroup group;
  group.SetOwner(&input);
  dispatcher->AddGroup(&group);
  const struct {
    UINT message;
    const char* seen;
  } cases[] = {
      {WM_MOUSEMOVE, "i:move 7,9 1"},
      {WM_LBUTTONDOWN, "i:leftdown 7,9"},
      {WM_LBUTTONDBLCLK, "i:leftdouble 7,9"},
      {WM_LBUTTONUP, "i:leftup 7,9"},
      {WM_RBUTTONDOWN, "i:rightdown 7,9"},
      {WM_RBUTTONDBLCLK, "i:rightdouble 7,9"},
      {WM_RBUTTONUP, "i:rightup 7,9"},
      {WM_MBUTTONDOWN, "i:middledown 7,9"},
      {WM_MBUTTONDBLCLK, "i:middledouble 7,9"},
      {WM_MBUTTONUP, "i:middleup 7,9"},
      {WM_KEYDOWN, "i:keydown 1"},
      {WM_KEYUP, "i:keyup 1"},
  };
  for (const auto& c : cases) {
    // The same arguments serve both kinds of message: MK_LBUTTON is 1, which is read as the button
    // state for a move and as the key code for a key message.
    dispatcher->Post(c.message, MK_LBUTTON, MousePoint(7, 9));
    EXPECT_EQ(Drain(), Log{c.seen}) << c.message;
  }
  // Dead characters, the wheel and the application events are not input.
  for (UINT ignored : {0x0103u, 0x020Au, static_cast<UINT>(AppEvent::Deactivated)}) {
    dispatcher->Post(ignored, 1, 0);
  }
  // Checked without an update, so the messages were turned away when posted and not while
  // draining.
  EXPECT_EQ(dispatcher->QueuedCount(), 0);
}

TEST_F(DispatcherTest, SystemKeysOnlyMarkTheKeyTable) {
  RecordingInput input("i", &log);
  InputListenerGroup group;
  group.SetOwner(&input);
  dispatcher->AddGroup(&group);
  dispatcher->Post(WM_SYSKEYDOWN, 18, 0);
  // The table changes on posting, before any update. The key table is static, so each key pressed
  // here is released again for the tests that follow.
  EXPECT_TRUE(KeyDownTable::IsDown(18));
  EXPECT_TRUE(Drain().empty());
  dispatcher->Post(WM_SYSKEYUP, 18, 0);
  EXPECT_FALSE(KeyDownTable::IsDown(18));
  EXPECT_TRUE(Drain().empty());
  dispatcher->Post(WM_KEYDOWN, KeyDownTable::kShift, 0);
  EXPECT_TRUE(KeyDownTable::IsDown(KeyDownTable::kShift));
  dispatcher->Post(WM_KEYUP, KeyDownTable::kShift, 0);
  Drain();
  EXPECT_FALSE(KeyDownTable::IsDown(KeyDownTable::kShift));
}

TEST_F(DispatcherTest, KeyCodesBeyondTheTableAreNotRecorded) {
  // 256 is the first code past the table. 0x10010 would become 0x10 if it were cut to its low
  // bits, which is why that entry is checked after the loop.
  for (WPARAM key : {256u, 0x10010u, 0xFFFFFFFFu}) {
    dispatcher->Post(WM_KEYDOWN, key, 0);
    EXPECT_FALSE(KeyDownTable::IsDown(key));
  }
  EXPECT_FALSE(KeyDownTable::IsDown(0x10));
  Drain();
}

TEST_F(DispatcherTest, InactiveDropsWhatIsPostedAndWhatWasQueued) {
  RecordingInput input("i", &log);
  InputListenerGroup group;
  group.SetOwner(&input);
  dispatcher->AddGroup(&group);
  dispatcher->Post(WM_CHAR, 1, 0);
  // Going inactive empties the queue at once. Becoming active again brings nothing back: only the
  // third character is delivered.
  dispatcher->SetActive(false);
  EXPECT_EQ(dispatcher->QueuedCount(), 0);
  dispatcher->Post(WM_CHAR, 2, 0);
  EXPECT_EQ(dispatcher->QueuedCount(), 0);
  dispatcher->SetActive(true);
  dispatcher->Post(WM_CHAR, 3, 0);
  EXPECT_EQ(Drain(), Log{"i:char 3"});
}

TEST_F(DispatcherTest, AHandlerThatClearsTheQueueLosesNoLaterEvent) {
  RecordingInput input("i", &log);
  InputListenerGroup group;
  group.SetOwner(&input);
  dispatcher->AddGroup(&group);
  bool first = true;
  input.onEvent = [&] {
    // Without this guard each delivered event would post another one and the drain would not end.
    if (!first) return;
    first = false;
    // Drops the waiting event 2. Event 3, posted right afterwards, must still be delivered in the
    // same update.
    dispatcher->ClearQueue();
    dispatcher->Post(WM_CHAR, 3, 0);
  };
  dispatcher->Post(WM_CHAR, 1, 0);
  dispatcher->Post(WM_CHAR, 2, 0);
  EXPECT_EQ(Drain(), (Log{"i:char 1", "i:char 3"}));
  // Deactivating from a handler ends the drain without touching an empty queue.
  input.onEvent = [&] { dispatcher->SetActive(false); };
  dispatcher->Post(WM_CHAR, 4, 0);
  dispatcher->Post(WM_CHAR, 5, 0);
  EXPECT_EQ(Drain(), Log{"i:char 4"});
}

TEST_F(DispatcherTest, GroupsAndListenersLeavingDuringTheWalkAreSkipped) {
  RecordingInput newer("newer", &log), older("older", &log), sibling("sibling", &log);
  // Allocated on the heap so that the handler can delete it in the middle of the walk. The
  // dispatcher must not touch the group again once it has been removed.
  auto* doomed = new InputListenerGroup();
  InputListenerGroup front;
  doomed->SetOwner(&older);
  front.SetOwner(&newer);
  front.Add(&sibling, false);
  dispatcher->AddGroup(doomed);
  dispatcher->AddGroup(&front);
  newer.onEvent = [&] {
    front.Remove(&sibling);
    dispatcher->RemoveGroup(doomed);
    delete doomed;
    doomed = nullptr;
  };
  dispatcher->Post(WM_CHAR, 9, 0);
  EXPECT_EQ(Drain(), Log{"newer:char 9"});
}

TEST(InputCoordinates, NegativeAndFarCoordinatesAreClampedToTheGameArea) {
  struct Case {
    int32_t value;
    int32_t expected;
  };
  for (const Case& c : std::vector<Case>{
           {-3, 0}, {0, 0}, {639, 639}, {640, 640}, {680, 640}, {-6000, 0}, {32767, 640}}) {
    // Coordinates arrive as unsigned 16-bit values and must be read as signed: -3 arrives as 65533
    // and has to give 0, not 640. The limit itself is allowed, so 640 stays 640.
    EXPECT_EQ(InputDispatcher::ClampCoordinate(static_cast<uint16_t>(c.value), 640), c.expected)
        << c.value;
  }
}

class DispatcherWindowTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    window = PluginWindow::Create(hostWindow, 640, 480);
    ASSERT_NE(window, nullptr);
    dispatcher = new InputDispatcher();
    group.SetOwner(&input);
    dispatcher->AddGroup(&group);
  }
  void TearDown() override {
    // Lets go of the dispatcher while the window still exists.
    dispatcher = nullptr;
    DisplayTest::TearDown();
  }
  Log Drain() {
    dispatcher->Update(16);
    return std::exchange(log, {});
  }
  PluginWindow* window = nullptr;
  Ref<InputDispatcher> dispatcher;
  // Declared before the listener, which keeps its address.
  Log log;
  RecordingInput input{"i", &log};
  InputListenerGroup group;
};

TEST_F(DispatcherWindowTest, DeliveredCoordinatesStayInTheWindow) {
  dispatcher->Post(WM_LBUTTONDOWN, MK_LBUTTON, MousePoint(-3, 500));
  dispatcher->Post(WM_LBUTTONUP, 0, MousePoint(680, 20));
  // The pointer rests inside the window, so no move for an outside pointer can join the two
  // clicks.
  SetCursorPos(300, 300);
  EXPECT_EQ(Drain(), (Log{"i:leftdown 0,480", "i:leftup 640,20"}));
}

TEST_F(DispatcherWindowTest, APointerOutsideTheAreaGivesOneMovePerFrame) {
  // The host window's client area starts at screen (50, 60).
  SetCursorPos(40, 100);
  EXPECT_EQ(Drain(), Log{"i:move 0,40 0"});
  EXPECT_EQ(Drain(), Log{"i:move 0,40 0"});
  SetCursorPos(50 + 700, 60 + 100);
  EXPECT_EQ(Drain(), Log{"i:move 640,100 0"});
  SetCursorPos(50 + 320, 60 + 240);
  EXPECT_TRUE(Drain().empty());
  // Queued input takes the place of the check.
  SetCursorPos(40, 100);
  dispatcher->Post(WM_CHAR, 5, 0);
  EXPECT_EQ(Drain(), Log{"i:char 5"});
}

TEST_F(DispatcherWindowTest, TheWindowsListHandsItTheMessages) {
  window->GetMessageListeners()->Add(dispatcher.get());
  SetCursorPos(50 + 320, 60 + 240);
  GameWindow::WindowProc(hostWindow, WM_KEYDOWN, 'A', 0);
  // The message was queued when the window procedure ran, so leaving the list before the update
  // does not lose it.
  window->GetMessageListeners()->Remove(dispatcher.get());
  EXPECT_EQ(Drain(), Log{"i:keydown 65"});
}
