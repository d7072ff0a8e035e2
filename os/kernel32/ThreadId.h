#pragma once
// Thread identifiers of kernel32: small numbers, unique for the process's lifetime, that
// name a thread's message queue (user32) without holding the thread.

#include <cstdint>

// The calling thread's identifier; never 0.
uint32_t GetCurrentThreadId();
