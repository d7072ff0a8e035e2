#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/object/Ref.h"
#include "platform/InputDispatcher.h"
#include "platform/KeyDownTable.h"
#include "platform/MessageListenerList.h"
#include "tests/platform/InputProbes.h"

namespace {

// Checks that moves arrive one by one, in the order they were posted.
class OrderedMoves : public InputListener {
 public:
  bool OnMouseMove(int32_t x, int32_t y, uint32_t) override {
    const int32_t number = y * 1000 + x;
    if (number != next) ++outOfOrder;
    next = number + 1;
    return true;
  }
  int32_t next = 0;
  int outOfOrder = 0;
};

}  // namespace

TEST(InputDispatcherThreaded, HostThreadPostsWhileTheGameThreadDrains) {
  Ref<InputDispatcher> dispatcher(new InputDispatcher());
  Ref<MessageListenerList> listeners(new MessageListenerList());
  listeners->Add(dispatcher.get());
  OrderedMoves moves;
  InputListenerGroup group;
  group.SetOwner(&moves);
  dispatcher->AddGroup(&group);

  constexpr int32_t kEvents = 20000;
  std::atomic<bool> done{false};
  std::thread host([&] {
    for (int32_t i = 0; i < kEvents; ++i) {
      listeners->Dispatch(WM_MOUSEMOVE, 0, MousePoint(i % 1000, i / 1000));
      listeners->Dispatch(WM_KEYDOWN, static_cast<WPARAM>(i & 0xFF), 0);
    }
    done = true;
  });
  // The game thread keeps changing its groups and reading keys meanwhile.
  InputListenerGroup other;
  while (!done.load()) {
    dispatcher->AddGroup(&other);
    dispatcher->Update(1);
    dispatcher->RemoveGroup(&other);
    (void)KeyDownTable::IsDown(KeyDownTable::kShift);
  }
  host.join();
  dispatcher->Update(1);
  EXPECT_EQ(moves.next, kEvents);
  EXPECT_EQ(moves.outOfOrder, 0);
  EXPECT_EQ(dispatcher->QueuedCount(), 0);
}

TEST(InputDispatcherThreaded, DeactivationRacingPostsLeavesNothingQueued) {
  Ref<InputDispatcher> dispatcher(new InputDispatcher());
  std::atomic<bool> done{false};
  std::thread host([&] {
    for (int i = 0; i < 20000; ++i) dispatcher->Post(WM_CHAR, 'x', 0);
    done = true;
  });
  while (!done.load()) {
    dispatcher->SetActive(false);
    EXPECT_EQ(dispatcher->QueuedCount(), 0);
    dispatcher->SetActive(true);
    dispatcher->Update(1);
  }
  host.join();
}
