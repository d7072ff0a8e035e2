#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "os/kernel32/Sleep.h"
#include "os/winmm/SteppedTime.h"
#include "os/winmm/Timer.h"

namespace {

// Sleeps like a frame step: 16 ms inside a timer period, recording the clock after each.
struct FrameThread {
  std::atomic<bool> stop{false};
  std::vector<uint32_t> times;
  std::thread thread{[this] {
    while (!stop.load()) {
      timeBeginPeriod(1);
      Sleep(16);
      times.push_back(timeGetTime());
      timeEndPeriod(1);
    }
  }};
  ~FrameThread() {
    stop.store(true);
    StopSteppedTime();
    thread.join();
  }
};

}  // namespace

TEST(SteppedTimeThreaded, ClockMovesOnlyByFrameSleepsUpToTheLimitAcrossTheWrap) {
  StartSteppedTime(0xFFFFFFF0u);
  FrameThread frames;
  ASSERT_TRUE(AdvanceSteppedTime(100, 5000));
  // 16, 32, ... 96: the next sleep would pass the limit of 100 and waits.
  EXPECT_EQ(frames.times.size(), 6u);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u + 96u);
  Sleep(50);  // not a frame thread: a real sleep, the clock stays
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u + 96u);
  ASSERT_TRUE(AdvanceSteppedTime(100, 5000));
  ASSERT_EQ(frames.times.size(), 12u);
  for (size_t index = 1; index < frames.times.size(); ++index) {
    EXPECT_EQ(static_cast<uint32_t>(frames.times[index] - frames.times[index - 1]), 16u);
  }
  EXPECT_LT(frames.times.back(), 0x100u);  // wrapped
}

TEST(SteppedTimeThreaded, AdvanceReportsWhenNoFrameThreadRuns) {
  StartSteppedTime(0);
  EXPECT_FALSE(AdvanceSteppedTime(16, 50));
  StopSteppedTime();
  EXPECT_FALSE(SteppedTimeIsOn());
}

TEST(Timer, PeriodsNestPerThread) {
  EXPECT_FALSE(CallingThreadHoldsTimerPeriod());
  EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
  timeBeginPeriod(1);
  timeEndPeriod(1);
  EXPECT_TRUE(CallingThreadHoldsTimerPeriod());
  bool other = true;
  std::thread([&] { other = CallingThreadHoldsTimerPeriod(); }).join();
  EXPECT_FALSE(other);
  EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
  EXPECT_FALSE(CallingThreadHoldsTimerPeriod());
}
