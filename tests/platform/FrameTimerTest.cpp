/*
 * Runs the frame timer against a simulated clock, so its waits and elapsed times are checked
 * without real delays. The fake clock is installed first. A test then creates the timer, adds
 * tasks, moves the time by hand and calls Step. Step reads the time and sleeps through the clock's
 * hooks, then passes the elapsed milliseconds to the tasks. Expectations compare the recorded
 * sleeps and task calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "os/kernel32/Sleep.h"
#include "os/winmm/Timer.h"
#include "platform/FrameTimer.h"

namespace {

// A clock the test moves: sleeps advance it instead of waiting.
struct FakeClock {
  uint32_t now = 0;
  std::vector<uint32_t> sleeps;
  FakeClock() {
    SetTimeSourceForTesting([this] { return now; });
    // Adding the slept time to now is what lets the timer see its own wait: without it, a step
    // that sleeps would measure only the gap before the sleep.
    SetSleepHook([this](uint32_t milliseconds) {
      sleeps.push_back(milliseconds);
      now += milliseconds;
      return true;
    });
  }
  // Both hooks capture this, so they must be cleared before the clock goes away. Releasing the
  // timer here leaves none for the next test.
  ~FakeClock() {
    SetSleepHook(nullptr);
    SetTimeSourceForTesting(nullptr);
    ReleaseFrameTimer();
  }
};

class RecordingTask final : public Task {
 public:
  // The log is borrowed and must stay alive for as long as the timer is stepped.
  RecordingTask(std::vector<std::pair<char, int32_t>>* log, char name) : log_(log), name_(name) {}
  void Update(int32_t elapsed) override { log_->emplace_back(name_, elapsed); }

 private:
  std::vector<std::pair<char, int32_t>>* log_;
  char name_;
};

struct StepCase {
  const char* name;
  uint32_t start;
  uint32_t gap;
  uint32_t expectedSleep;  // 0: none
  int32_t expectedElapsed;
};

}  // namespace

class FrameTimerSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FrameTimerSteps, SleepsOutTheMinimumAndCapsTheElapsedTime) {
  const StepCase& step = GetParam();
  FakeClock clock;
  clock.now = step.start;
  FrameTimer* timer = FrameTimer::Create();
  timer->SetFrameRate(60, 16);
  std::vector<std::pair<char, int32_t>> log;
  timer->AddTask(new RecordingTask(&log, 'a'));
  // Time moves only after the timer exists and its rate is set, so the step measures exactly this
  // gap. For Early, 5 ms have passed, the step sleeps the other 11 and the task gets 16.
  clock.now += step.gap;
  timer->Step();
  if (step.expectedSleep == 0) {
    EXPECT_TRUE(clock.sleeps.empty());
  } else {
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{step.expectedSleep});
  }
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].second, step.expectedElapsed);
  EXPECT_EQ(timer->GetPreviousFrameTime(), timer->GetCurrentFrameTime());
  EXPECT_EQ(timer->GetFrameCount(), 1u);
}

// Stalled shows the cap: 250 ms are reported as 100. The wrap cases need unsigned differences:
// 0xFFFFFFFB + 5 wraps to 0, the sleep leads to 11, and 11 - 0xFFFFFFFB is 16 modulo 2^32.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTimerSteps,
    ::testing::Values(StepCase{"Early", 1000, 5, 11, 16}, StepCase{"Stalled", 1000, 250, 0, 100},
                      StepCase{"OnTime", 1000, 16, 0, 16}, StepCase{"Slow", 1000, 40, 0, 40},
                      StepCase{"EarlyAcrossTheWrap", 0xFFFFFFFBu, 5, 11, 16},
                      StepCase{"LateAcrossTheWrap", 0xFFFFFFF0u, 30, 0, 30}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(FrameTimer, RunsItsTasksInInsertionOrderAndKeepsPaceAcrossTheWrap) {
  FakeClock clock;
  clock.now = 0xFFFFFF00u;
  FrameTimer* timer = FrameTimer::Create();
  EXPECT_EQ(timer->GetMinimumFrameTime(), 20u);
  EXPECT_EQ(timer->GetFrameRate(), 50);
  EXPECT_EQ(TheFrameTimer(), timer);
  timer->SetFrameRate(60, 16);
  std::vector<std::pair<char, int32_t>> log;
  timer->AddTask(new RecordingTask(&log, 'a'));
  timer->AddTask(new RecordingTask(&log, 'b'));
  // No time passes between steps, so each one sleeps its full 16 ms. The clock starts 256 ms
  // before the wrap and ends at 384.
  for (int frame = 0; frame < 40; ++frame) timer->Step();  // 640 ms: passes 2^32
  EXPECT_LT(clock.now, 0x1000u);
  ASSERT_EQ(log.size(), 80u);
  for (size_t index = 0; index < log.size(); ++index) {
    EXPECT_EQ(log[index].first, index % 2 == 0 ? 'a' : 'b');
    EXPECT_EQ(log[index].second, 16);
  }
  EXPECT_EQ(timer->GetFrameCount(), 40u);
  // Setting the rate restarts the frame count, even when the values are the same.
  timer->SetFrameRate(60, 16);
  EXPECT_EQ(timer->GetFrameCount(), 0u);
}

TEST(FrameTimer, HoldsTheTimerPeriodOnlyForTheStep) {
  FakeClock clock;
  FrameTimer* timer = FrameTimer::Create();
  bool heldDuringTasks = false;
  class Probe final : public Task {
   public:
    explicit Probe(bool* held) : held_(held) {}
    // A task runs in the middle of a step, so it can observe the period while it is held.
    void Update(int32_t) override { *held_ = CallingThreadHoldsTimerPeriod(); }
    bool* held_;
  };
  timer->AddTask(new Probe(&heldDuringTasks));
  timer->Step();
  EXPECT_TRUE(heldDuringTasks);
  EXPECT_FALSE(CallingThreadHoldsTimerPeriod());
}

TEST(FrameTimer, ASkippedWaitLetsOnlyTheNextStepGoAtOnce) {
  FakeClock clock;
  clock.now = 1000;
  FrameTimer* timer = FrameTimer::Create();
  timer->SetFrameRate(60, 16);
  timer->SkipNextWait();
  std::vector<std::pair<char, int32_t>> log;
  timer->AddTask(new RecordingTask(&log, 'a'));
  // The first step goes at once and reports the 3 ms that passed. The second is paced again: 5 ms
  // passed, 11 slept, 16 reported.
  clock.now += 3;
  timer->Step();
  EXPECT_TRUE(clock.sleeps.empty());
  clock.now += 5;
  timer->Step();
  EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{11});
  const std::vector<std::pair<char, int32_t>> expected{{'a', 3}, {'a', 16}};
  EXPECT_EQ(log, expected);
}
