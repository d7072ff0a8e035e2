#pragma once
// Events of kernel32, within this process: a signalled flag that threads wait for with
// WaitForSingleObject (Handle.h). A set that comes before the wait is kept, so a
// wake-up is never lost. An auto-reset event lets one waiter through and clears
// itself; a manual-reset event stays set until it is reset.

#include "os/kernel32/Handle.h"

// A new unnamed event; null on failure.
HANDLE CreateEventA(bool manualReset, bool initialState);
// Signals the event; false for a handle that is not an open event.
bool SetEvent(HANDLE event);
// Clears the event; false for a handle that is not an open event.
bool ResetEvent(HANDLE event);
