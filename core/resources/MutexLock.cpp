/*
 * Waits for a mutex on construction and releases it on destruction if the wait returned
 * WAIT_OBJECT_0.
 */
#include "core/resources/MutexLock.h"

#include "os/kernel32/Mutex.h"

MutexLock::MutexLock(HANDLE mutex, uint32_t milliseconds)
    : mutex_(mutex),
      held_(mutex != nullptr && WaitForSingleObject(mutex, milliseconds) == WAIT_OBJECT_0) {}

MutexLock::~MutexLock() {
  if (held_) ReleaseMutex(mutex_);
}
