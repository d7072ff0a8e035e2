#pragma once
// Holds a kernel32 mutex for a scope. The wait is bounded, and a lock whose wait ran
// out (or whose handle is not a mutex) releases nothing, since the caller never owned
// the mutex.

#include <cstdint>

#include "os/kernel32/Handle.h"

// How long the framework waits for a mutex that another thread holds.
constexpr uint32_t kMutexWaitMs = 10000;

class MutexLock {
 public:
  explicit MutexLock(HANDLE mutex, uint32_t milliseconds = kMutexWaitMs);
  ~MutexLock();
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  // False when the caller does not hold the mutex.
  bool Held() const { return held_; }

 private:
  HANDLE mutex_;
  bool held_;
};
