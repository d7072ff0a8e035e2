/*
 * Holds a manual clock behind one mutex and one condition variable, and plugs it into timeGetTime
 * and Sleep through their hooks. The driver's AdvanceSteppedTime raises the limit and wakes the
 * frame thread; the frame thread's SteppedSleep moves the clock and, when its target lies past the
 * limit, announces that and waits. Each side notifies the other through the same variable, so both
 * waits test their own condition.
 */
#include "os/winmm/SteppedTime.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "os/kernel32/Sleep.h"
#include "os/winmm/Timer.h"

namespace {

struct SteppedClock {
  std::mutex mutex;
  std::condition_variable changed;
  bool on = false;
  uint32_t start = 0;
  // Counted from `start` in 64 bits, so the limit never wraps; the clock's answer does.
  uint64_t now = 0;
  uint64_t limit = 0;
  // A frame thread waits for the limit to reach this time; 0 when none waits.
  uint64_t waitingFor = 0;
};

SteppedClock& TheClock() {
  static SteppedClock clock;
  return clock;
}

uint32_t SteppedNow() {
  SteppedClock& clock = TheClock();
  std::lock_guard<std::mutex> lock(clock.mutex);
  return clock.start + static_cast<uint32_t>(clock.now);
}

// A false result leaves the sleep to the real clock. A zero sleep takes that way too, since it
// would not move the time.
bool SteppedSleep(uint32_t milliseconds) {
  if (!CallingThreadHoldsTimerPeriod() || milliseconds == 0) return false;
  SteppedClock& clock = TheClock();
  std::unique_lock<std::mutex> lock(clock.mutex);
  if (!clock.on) return false;
  uint64_t target = clock.now + milliseconds;
  clock.waitingFor = target;
  clock.changed.notify_all();
  // With the limit at 50, sleeps of 20 pass at 20 and 40; the third has target 60 and waits here
  // with the clock still at 40.
  clock.changed.wait(lock, [&] { return !clock.on || clock.limit >= target; });
  clock.waitingFor = 0;
  // After a stop the clock keeps its value, but the sleep still counts as done.
  if (clock.on) clock.now = target;
  return true;
}

}  // namespace

void StartSteppedTime(uint32_t start) {
  SteppedClock& clock = TheClock();
  {
    // The lock ends before the hooks are set: timeGetTime calls SteppedNow with the source's mutex
    // held, so taking the two mutexes in the other order could deadlock.
    std::lock_guard<std::mutex> lock(clock.mutex);
    clock.on = true;
    clock.start = start;
    clock.now = clock.limit = clock.waitingFor = 0;
  }
  SetTimeSourceForTesting(&SteppedNow);
  SetSleepHook(&SteppedSleep);
}

bool AdvanceSteppedTime(uint32_t milliseconds, uint32_t realTimeoutMs) {
  SteppedClock& clock = TheClock();
  std::unique_lock<std::mutex> lock(clock.mutex);
  if (!clock.on) return false;
  clock.limit += milliseconds;
  clock.changed.notify_all();
  // A target equal to the limit is about to pass, hence the strict comparison. On a time-out the
  // raised limit stays raised.
  return clock.changed.wait_for(lock, std::chrono::milliseconds(realTimeoutMs), [&] {
    return !clock.on || clock.waitingFor > clock.limit;
  }) && clock.on;
}

void StopSteppedTime() {
  SetSleepHook(nullptr);
  SetTimeSourceForTesting(nullptr);
  SteppedClock& clock = TheClock();
  std::lock_guard<std::mutex> lock(clock.mutex);
  clock.on = false;
  clock.changed.notify_all();
}

bool SteppedTimeIsOn() {
  SteppedClock& clock = TheClock();
  std::lock_guard<std::mutex> lock(clock.mutex);
  return clock.on;
}
