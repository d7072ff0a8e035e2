#pragma once
// Thread sleep of kernel32.

#include <cstdint>
#include <functional>

// Suspends the calling thread for at least the given milliseconds; 0 yields.
void Sleep(uint32_t milliseconds);

// A hook that may take over sleeps: it answers true when it handled the sleep (the
// caller then returns at once) and false to let the thread really sleep. Scripted runs
// use it to move their own clock instead of waiting; an empty function removes it.
void SetSleepHook(std::function<bool(uint32_t milliseconds)> hook);
