#pragma once
// Millisecond clock and timer resolution of the multimedia timer.

#include <cstdint>
#include <functional>

constexpr uint32_t TIMERR_NOERROR = 0;

// Milliseconds since an arbitrary start, wrapping at 2^32 like the original clock.
uint32_t timeGetTime();

// Tests replace the clock; an empty function restores the real one.
void SetTimeSourceForTesting(std::function<uint32_t()> source);

// The resolution requests nest per thread. The system's sleeps are already fine enough,
// so they change nothing but the calling thread's count.
uint32_t timeBeginPeriod(uint32_t milliseconds);
uint32_t timeEndPeriod(uint32_t milliseconds);
// True between a thread's timeBeginPeriod and its matching timeEndPeriod: the frame
// step holds the period exactly for its duration, sleep included.
bool CallingThreadHoldsTimerPeriod();
