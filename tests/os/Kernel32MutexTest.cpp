/*
 * Checks the Win32-style mutex calls: ownership by thread, nested holds, sharing by name,
 * hand-over to a waiting thread and injected creation failure. Since a mutex belongs to the thread
 * that took it, refusals to others can only be seen from a second thread, which the helper starts
 * and joins before the test goes on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/Mutex.h"

namespace {

// Runs `body` on another thread and waits for it.
template <class Body>
void OnOtherThread(Body body) {
  std::thread other(body);
  other.join();
}

}  // namespace

TEST(Kernel32Mutex, IsRecursiveForItsOwnerAndClosedForOthers) {
  HANDLE mutex = CreateMutexA("test-recursive");
  ASSERT_NE(mutex, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  // The owner's second wait succeeds at once but adds a hold, so two releases are needed before
  // another thread can take the mutex.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  OnOtherThread([&] {
    EXPECT_EQ(WaitForSingleObject(mutex, 20), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseMutex(mutex));  // not the owner
  });
  EXPECT_TRUE(ReleaseMutex(mutex));
  OnOtherThread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT); });
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));  // no hold left
  OnOtherThread([&] {
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
  });
  EXPECT_TRUE(CloseHandle(mutex));
  // A closed handle is refused by each later call instead of being used again.
  EXPECT_FALSE(CloseHandle(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_FAILED);
  EXPECT_FALSE(ReleaseMutex(mutex));
}

TEST(Kernel32Mutex, OneNameIsOneMutexWhileAHandleIsOpen) {
  HANDLE first = CreateMutexA("test-shared");
  HANDLE second = CreateMutexA("test-shared");
  HANDLE other = CreateMutexA("test-other");
  HANDLE unnamed = CreateMutexA("");
  // Each creation returns its own handle, even when the name leads to the same mutex; this is why
  // all four are closed at the end.
  ASSERT_NE(first, second);
  ASSERT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  OnOtherThread([&] {
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(unnamed, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(other));
    EXPECT_TRUE(ReleaseMutex(unnamed));
  });
  EXPECT_TRUE(ReleaseMutex(second));  // released through the other handle
  for (HANDLE handle : {first, second, other, unnamed}) EXPECT_TRUE(CloseHandle(handle));
}

TEST(Kernel32Mutex, AWaiterGetsTheMutexWhenItIsReleased) {
  HANDLE mutex = CreateMutexA(nullptr);
  ASSERT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
  std::atomic<bool> waiting{false};
  // Starts as a failure, so a waiter that stored nothing could not pass for one that got the
  // mutex.
  std::atomic<uint32_t> result{WAIT_FAILED};
  std::thread waiter([&] {
    // The flag is set just before the wait, so the release may come slightly earlier than the wait
    // itself. The waiter gets the mutex in either order.
    waiting = true;
    result = WaitForSingleObject(mutex, 10000);
    ReleaseMutex(mutex);
  });
  while (!waiting) std::this_thread::yield();
  EXPECT_TRUE(ReleaseMutex(mutex));
  waiter.join();
  EXPECT_EQ(result.load(), WAIT_OBJECT_0);
  CloseHandle(mutex);
}

TEST(Kernel32Mutex, CreationCanBeMadeToFail) {
  FailKernel32CallForTesting(Kernel32Call::kCreateMutexA);
  EXPECT_EQ(CreateMutexA("test-fail"), nullptr);
  HANDLE mutex = CreateMutexA("test-fail");
  EXPECT_NE(mutex, nullptr);
  CloseHandle(mutex);
}
