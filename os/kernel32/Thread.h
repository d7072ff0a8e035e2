#pragma once
// Threads of kernel32. A thread's handle is signalled once its start routine has
// returned: WaitForSingleObject (Handle.h) on it waits for the end and joins the thread.
// Closing the handle lets the thread run on by itself.

#include <cstdint>

#include "os/kernel32/Handle.h"

using LPTHREAD_START_ROUTINE = uint32_t (*)(void* parameter);

// Starts `start(parameter)` on a new thread with the default stack size; the thread's
// handle, or null when no thread could be made.
HANDLE CreateThread(LPTHREAD_START_ROUTINE start, void* parameter);

// The value the start routine returned; false while the thread runs or for a handle
// that is not an open thread.
bool GetExitCodeThread(HANDLE thread, uint32_t* exitCode);
