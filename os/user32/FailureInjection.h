#pragma once
// Injected failures of the window calls, so that tests reach the paths where a window,
// a class or the clipboard cannot be had.

enum class User32Call : int {
  kRegisterClass,
  kCreateWindowExA,
  kOpenClipboard,
  kSetClipboardData,
  kCount,
};

// The next `times` calls of `call` fail without changing anything.
void FailUser32CallForTesting(User32Call call, int times = 1);
void ResetUser32FailuresForTesting();

// For the stand-in itself: true (and one failure used up) when `call` is to fail.
bool User32CallFails(User32Call call);
