#pragma once
// The wait of the kernel objects: on a condition, without limit or up to a time.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "os/kernel32/Handle.h"

// Waits on `changed` (with `lock` held) until `ready()` holds; false when `milliseconds`
// (INFINITE: no limit) passed first.
template <class Ready>
bool WaitUntilReady(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                    uint32_t milliseconds, Ready ready) {
  if (milliseconds == INFINITE) {
    changed.wait(lock, ready);
    return true;
  }
  return changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
}
