/*
 * Paces the frames and drives the scheduler's tasks. Step measures the time since the previous
 * frame, sleeps if it is too short, and passes the capped result to Update; the global pointer
 * owns one reference to the timer.
 */
#include "platform/FrameTimer.h"

#include <atomic>

#include "os/kernel32/Sleep.h"
#include "os/winmm/Timer.h"

ORBQUIZ_DEFINE_CLASS_RECORD(FrameTimer, Scheduler)

namespace {

std::atomic<FrameTimer*> g_frameTimer{nullptr};

}  // namespace

FrameTimer::FrameTimer()
    : currentFrameTime_(timeGetTime()), previousFrameTime_(currentFrameTime_) {}

FrameTimer* FrameTimer::Create() {
  ReleaseFrameTimer();
  auto* timer = new FrameTimer;
  timer->AddRef();
  g_frameTimer.store(timer);
  return timer;
}

void FrameTimer::SetFrameRate(int32_t rate, uint32_t minimumFrameTime) {
  frameRate_ = rate;
  minimumFrameTime_ = minimumFrameTime;
  frameCount_ = 0;
  currentFrameTime_ = previousFrameTime_ = timeGetTime();
}

void FrameTimer::Step() {
  // Held across the sleep and the update, so that stepped time takes this thread for a frame
  // thread.
  timeBeginPeriod(1);
  currentFrameTime_ = timeGetTime();
  uint32_t elapsed = currentFrameTime_ - previousFrameTime_;  // unsigned: survives the wrap
  if (elapsed < minimumFrameTime_ && !skipNextWait_) {
    Sleep(minimumFrameTime_ - elapsed);
    // The clock is read again because a sleep may last longer than asked: after 7 ms of a 20 ms
    // minimum it asks for 13.
    currentFrameTime_ = timeGetTime();
    elapsed = currentFrameTime_ - previousFrameTime_;
  }
  skipNextWait_ = false;
  if (elapsed > kMaximumElapsed) elapsed = kMaximumElapsed;
  ++frameCount_;
  Update(static_cast<int32_t>(elapsed));
  // Set to the real time, so what the cap cut off is dropped: a 350 ms stall counts as 100 and is
  // not made up later.
  previousFrameTime_ = currentFrameTime_;
  timeEndPeriod(1);
}

FrameTimer* TheFrameTimer() { return g_frameTimer.load(); }

void ReleaseFrameTimer() {
  FrameTimer* timer = g_frameTimer.exchange(nullptr);
  if (timer != nullptr) timer->Release();
}
