#pragma once
// Game time for scripted runs. While it is on, timeGetTime answers a clock that moves
// only when a frame thread sleeps (a thread holding a timer period, see Timer.h), and
// never beyond a limit that the driver raises step by step. A frame thread that would
// sleep past the limit waits there, so the driver's input always lands between the
// same two frames and a run is the same every time, however fast the machine is.
// Sleeps of other threads stay real sleeps and do not move the clock.

#include <cstdint>

// Turns game time on, the clock standing at `start` with the limit there too.
void StartSteppedTime(uint32_t start);
// Raises the limit by `milliseconds` and waits until a frame thread has reached it and
// waits for the next raise. False when none did so within `realTimeoutMs` of real time
// (no frame thread runs, or it stopped).
bool AdvanceSteppedTime(uint32_t milliseconds, uint32_t realTimeoutMs);
// Turns game time off; a waiting frame thread goes on at once, on the real clock.
void StopSteppedTime();
bool SteppedTimeIsOn();
