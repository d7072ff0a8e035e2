/*
 * Checks that the millisecond clock moves by at least the time slept and that a test source can
 * replace it and be removed again.
 */
#include <gtest/gtest.h>

#include "os/kernel32/Sleep.h"
#include "os/winmm/Timer.h"

TEST(Timer, AdvancesAcrossSleep) {
  uint32_t before = timeGetTime();
  Sleep(20);
  uint32_t elapsed = timeGetTime() - before;  // unsigned difference survives the wrap
  EXPECT_GE(elapsed, 20u);
}

TEST(Timer, TestSourceReplacesTheClockUntilCleared) {
  SetTimeSourceForTesting([] { return 0xFFFFFFF0u; });
  EXPECT_EQ(timeGetTime(), 0xFFFFFFF0u);
  SetTimeSourceForTesting(nullptr);
  EXPECT_NE(timeGetTime(), 0xFFFFFFF0u);
}
