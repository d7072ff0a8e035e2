#pragma once
// Per-thread message queues. Every thread has one from its first use; a window's
// messages go to the queue of the thread that created it. WM_QUIT is an ordinary queued
// message here, taken in its turn.

#include <cstdint>

#include "os/user32/Messages.h"

struct MSG {
  HWND hwnd = nullptr;
  UINT message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Takes (PM_REMOVE) or looks at the oldest message of the calling thread's queue; only
// the unfiltered form (no window, range 0 to 0) exists. False when the queue is empty.
bool PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// Character messages come from the host already made, so there is nothing to add.
bool TranslateMessage(const MSG* message);
// Calls the procedure of the message's window; 0 for a message without a live window.
LRESULT DispatchMessageA(const MSG* message);

// Appends to the queue of the window's thread (the calling thread's for a null window).
// False for a window that does not exist.
bool PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Appends to the queue of the thread with that identifier (GetCurrentThreadId).
bool PostThreadMessageA(uint32_t threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Posts WM_QUIT with the exit code as wParam to the calling thread's queue.
void PostQuitMessage(int32_t exitCode);

// For tests: drops every message of the calling thread's queue.
void ClearMessageQueueForTesting();
