#pragma once
// Thread sleep of kernel32.

#include <cstdint>

// Suspends the calling thread for at least the given milliseconds; 0 yields.
void Sleep(uint32_t milliseconds);
