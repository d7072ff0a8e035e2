#pragma once
// The frame clock: one scheduler in the process whose step holds the frame rate down to
// a minimum frame time and hands every task the milliseconds since the previous frame,
// capped at 100 so that animation steps stay small after a stall.

#include <cstdint>

#include "core/scene/Scheduler.h"

class FrameTimer : public Scheduler {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Makes the process's frame timer (rate 50, minimum frame time 20 ms), stores it in the
  // global and takes the first reference; an existing one is released first.
  static FrameTimer* Create();

  // Stores both, clears the frame counter and restarts both frame times at the clock.
  void SetFrameRate(int32_t rate, uint32_t minimumFrameTime);
  // One frame: sleeps out the rest of the minimum frame time, then updates every task in
  // insertion order with the capped elapsed time.
  void Step();
  // The next step does not wait for the minimum frame time: the game's first frame is
  // shown as soon as start-up has finished rather than one minimum frame later.
  void SkipNextWait() { skipNextWait_ = true; }

  int32_t GetFrameRate() const { return frameRate_; }
  uint32_t GetFrameCount() const { return frameCount_; }
  uint32_t GetMinimumFrameTime() const { return minimumFrameTime_; }
  uint32_t GetCurrentFrameTime() const { return currentFrameTime_; }
  uint32_t GetPreviousFrameTime() const { return previousFrameTime_; }

  static constexpr uint32_t kMaximumElapsed = 100;

 private:
  FrameTimer();

  int32_t frameRate_ = 50;
  uint32_t frameCount_ = 0;
  uint32_t currentFrameTime_ = 0;
  uint32_t previousFrameTime_ = 0;
  uint32_t minimumFrameTime_ = 20;
  bool skipNextWait_ = false;
};

// The process's frame timer; null before Create and after ReleaseFrameTimer.
FrameTimer* TheFrameTimer();
// Drops the global's reference (the teardown's step).
void ReleaseFrameTimer();
