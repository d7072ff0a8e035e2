#pragma once
// Millisecond clock of the multimedia timer.

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start, wrapping at 2^32 like the original clock.
uint32_t timeGetTime();

// Tests replace the clock; an empty function restores the real one.
void SetTimeSourceForTesting(std::function<uint32_t()> source);
