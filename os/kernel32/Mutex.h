#pragma once
// Named mutexes of kernel32, within this process: every CreateMutexA with the same
// name reaches the same mutex while one of its handles is open. A mutex is recursive
// for the thread that owns it; waiting is bounded by a timeout.

#include <cstdint>

#include "os/kernel32/Handle.h"

// Creates the mutex of that name unowned, or opens it when it exists; an empty or null
// name makes a mutex of its own. Null on failure.
HANDLE CreateMutexA(const char* name);
// Takes the mutex with WaitForSingleObject (Handle.h): WAIT_OBJECT_0 once it is the
// caller's (again, when the caller holds it already), WAIT_TIMEOUT when the time ran out.

// Gives up one hold of the mutex; false when the calling thread does not own it.
bool ReleaseMutex(HANDLE mutex);
