/*
 * Checks the Win32-style thread and event calls through WaitForSingleObject, which both kinds of
 * handle share. Most tests hold threads back at an event, check that nothing has finished, then
 * set the event and look at exit codes or a run counter. Contexts live on the test's stack, so
 * each test makes sure its threads are done with them before it returns.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "os/kernel32/Event.h"
#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/Sleep.h"
#include "os/kernel32/Thread.h"

namespace {

// Shared by a test and its threads. The event is manual-reset and starts unset, so one SetEvent
// lets everyone through; the destructor closes it, so no thread may still need it by then.
struct Gate {
  HANDLE open = CreateEventA(true, false);
  std::atomic<int> runs{0};
  ~Gate() { CloseHandle(open); }
};

uint32_t WaitAtGate(void* parameter) {
  Gate* gate = static_cast<Gate*>(parameter);
  WaitForSingleObject(gate->open, INFINITE);
  // The first thread through gets 1 + 40 = 41 as its exit code, a value that an untouched or
  // zeroed result could not match.
  return static_cast<uint32_t>(++gate->runs) + 40;
}

uint32_t CountRun(void* parameter) {
  ++static_cast<Gate*>(parameter)->runs;
  return 0;
}

}  // namespace

TEST(Kernel32Threaded, ThreadHandleIsSignalledWhenTheRoutineReturns) {
  Gate gate;
  HANDLE thread = CreateThread(&WaitAtGate, &gate);
  ASSERT_NE(thread, nullptr);
  uint32_t code = 0;
  // The routine is held at the gate, so neither the handle is signalled nor an exit code available
  // yet.
  EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
  SetEvent(gate.open);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled, joined once
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 41u);
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_FALSE(GetExitCodeThread(thread, &code));
}

TEST(Kernel32Threaded, ClosingTheHandleLetsTheThreadRunOn) {
  Gate gate;
  HANDLE thread = CreateThread(&WaitAtGate, &gate);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(CloseHandle(thread));
  SetEvent(gate.open);
  // With the handle closed there is nothing to wait on, so the counter is polled, at most 1000
  // times with a 1 ms sleep.
  for (int i = 0; i < 1000 && gate.runs.load() == 0; ++i) Sleep(1);
  // Once it has counted, the thread no longer touches the gate.
  EXPECT_EQ(gate.runs.load(), 1);
}

TEST(Kernel32Threaded, CreationCanBeMadeToFail) {
  Gate gate;
  FailKernel32CallForTesting(Kernel32Call::kCreateThread);
  EXPECT_EQ(CreateThread(&CountRun, &gate), nullptr);
  // A null routine is refused without any injected failure. Neither refused call may run anything,
  // which the final count of 1 confirms.
  EXPECT_EQ(CreateThread(nullptr, &gate), nullptr);
  HANDLE thread = CreateThread(&CountRun, &gate);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(gate.runs.load(), 1);
}

TEST(Kernel32Threaded, AutoResetEventKeepsASetUntilOneWaiterTakesIt) {
  HANDLE event = CreateEventA(false, false);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_TRUE(SetEvent(event));  // sets do not add up
  // A successful wait also clears an auto-reset event. Two sets therefore satisfy one wait, and
  // the next wait times out.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(SetEvent(event));
  EXPECT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(event);
  EXPECT_FALSE(SetEvent(event));
  EXPECT_FALSE(ResetEvent(event));
}

TEST(Kernel32Threaded, ManualResetEventReleasesEveryWaiter) {
  Gate gate;
  HANDLE threads[3];
  for (HANDLE& thread : threads) thread = CreateThread(&WaitAtGate, &gate);
  EXPECT_EQ(WaitForSingleObject(gate.open, 0), WAIT_TIMEOUT);
  SetEvent(gate.open);
  for (HANDLE thread : threads) {
    // Limited to ten seconds, so a waiter that was not released fails the test instead of hanging
    // it.
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
  }
  EXPECT_EQ(gate.runs.load(), 3);
  // Three waiters have passed and the event is still set, since waiting does not clear a
  // manual-reset event.
  EXPECT_EQ(WaitForSingleObject(gate.open, 0), WAIT_OBJECT_0);
}

TEST(Kernel32Threaded, AnEventSetFromAnotherThreadWakesTheWaiter) {
  HANDLE event = CreateEventA(false, true);
  // This wait takes the initial set, so the waiter below can only be woken by the later SetEvent.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);  // initially set
  std::atomic<bool> woken{false};
  // Passed by address to the thread, so it must stay alive until the wait on the thread handle
  // returns.
  struct Context {
    HANDLE event;
    std::atomic<bool>* woken;
  } context{event, &woken};
  HANDLE waiter = CreateThread(
      [](void* parameter) -> uint32_t {
        auto* context = static_cast<Context*>(parameter);
        uint32_t result = WaitForSingleObject(context->event, 10000);
        context->woken->store(result == WAIT_OBJECT_0);
        return 0;
      },
      &context);
  // Gives the waiter time to block first. The result does not depend on it, as an early set would
  // be kept for the wait.
  Sleep(10);
  SetEvent(event);
  WaitForSingleObject(waiter, INFINITE);
  CloseHandle(waiter);
  EXPECT_TRUE(woken.load());
  CloseHandle(event);
}

TEST(Kernel32Threaded, EventCreationCanBeMadeToFail) {
  FailKernel32CallForTesting(Kernel32Call::kCreateEventA);
  EXPECT_EQ(CreateEventA(false, false), nullptr);
  HANDLE event = CreateEventA(false, false);
  EXPECT_NE(event, nullptr);
  CloseHandle(event);
}
