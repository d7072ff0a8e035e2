/*
 * Keeps one atomic count of pending failures per call, which Kernel32CallFails uses up one at a
 * time.
 */
#include "os/kernel32/FailureInjection.h"

#include <atomic>

namespace {

std::atomic<int> g_pending[static_cast<int>(Kernel32Call::kCount)];

std::atomic<int>& PendingOf(Kernel32Call call) { return g_pending[static_cast<int>(call)]; }

}  // namespace

void FailKernel32CallForTesting(Kernel32Call call, int times) {
  PendingOf(call).store(times > 0 ? times : 0);
}

void ResetKernel32FailuresForTesting() {
  for (auto& pending : g_pending) pending.store(0);
}

bool Kernel32CallFails(Kernel32Call call) {
  std::atomic<int>& pending = PendingOf(call);
  int left = pending.load();
  while (left > 0) {
    // A failed exchange reloads `left`, so threads racing for the last failure cannot both take
    // it.
    if (pending.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}
