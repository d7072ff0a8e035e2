/*
 * Answers the time from a replaceable source or, without one, from the steady clock counted from
 * its first use. Apart from that, it keeps a per-thread count of open timer periods, by which
 * other code recognises a frame thread.
 */
#include "os/winmm/Timer.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

std::mutex g_sourceMutex;
std::function<uint32_t()> g_source;
std::atomic<bool> g_hasSource{false};

uint32_t SteadyMilliseconds() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

}  // namespace

uint32_t timeGetTime() {
  // The flag spares the usual path the mutex. The source is tested again under the lock, as it may
  // have been removed in between; it runs with the lock held, so it must not call timeGetTime
  // itself.
  if (g_hasSource.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    if (g_source) return g_source();
  }
  return SteadyMilliseconds();
}

void SetTimeSourceForTesting(std::function<uint32_t()> source) {
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  g_source = std::move(source);
  g_hasSource.store(static_cast<bool>(g_source), std::memory_order_release);
}

namespace {

thread_local int t_periodDepth = 0;

}  // namespace

uint32_t timeBeginPeriod(uint32_t) {
  ++t_periodDepth;
  return TIMERR_NOERROR;
}

uint32_t timeEndPeriod(uint32_t) {
  // An unmatched end leaves the count at 0.
  if (t_periodDepth > 0) --t_periodDepth;
  return TIMERR_NOERROR;
}

bool CallingThreadHoldsTimerPeriod() { return t_periodDepth > 0; }
