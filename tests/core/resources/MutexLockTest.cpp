#include <gtest/gtest.h>

#include <thread>

#include "core/resources/MutexLock.h"
#include "os/kernel32/Mutex.h"

// A lock whose wait ran out must not release the hold of the thread that owns the mutex.
TEST(MutexLockThreaded, ReleasesOnlyWhatItHolds) {
  HANDLE mutex = CreateMutexA(nullptr);
  ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  {
    MutexLock again(mutex, 0);  // recursive for the owner
    EXPECT_TRUE(again.Held());
  }
  std::thread other([&] {
    {
      MutexLock lock(mutex, 10);
      EXPECT_FALSE(lock.Held());
    }
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);  // still the owner's
  });
  other.join();
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));  // the nested lock gave back exactly its own hold
  MutexLock none(nullptr);
  EXPECT_FALSE(none.Held());
  CloseHandle(mutex);
}
