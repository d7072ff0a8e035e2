/*
 * Counts down planned failures for each call, so a test can make the next few fail.
 */
#include "os/user32/FailureInjection.h"

#include <atomic>

namespace {

std::atomic<int> g_pending[static_cast<int>(User32Call::kCount)];

}  // namespace

void FailUser32CallForTesting(User32Call call, int times) {
  g_pending[static_cast<int>(call)].store(times > 0 ? times : 0);
}

void ResetUser32FailuresForTesting() {
  for (auto& pending : g_pending) pending.store(0);
}

bool User32CallFails(User32Call call) {
  std::atomic<int>& pending = g_pending[static_cast<int>(call)];
  int left = pending.load();
  while (left > 0) {
    // A failed exchange reloads left, so racing threads each use up a different failure and the
    // count stays at or above 0.
    if (pending.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}
