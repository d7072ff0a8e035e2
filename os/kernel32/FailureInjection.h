#pragma once
// Injected failures of the file, folder, mutex, thread, event and memory calls, so that tests
// can reach the error paths of their callers without breaking the real file system.

#include <cstdint>

enum class Kernel32Call : int {
  kGetCurrentDirectoryA,
  kGetModuleFileNameA,
  kCreateDirectoryA,
  kRemoveDirectoryA,
  kDeleteFileA,
  kMoveFileExA,
  kHardLink,  // the hard link MoveFileExA makes to move without replacing
  kFindFirstFileA,
  kCreateMutexA,
  kCreateThread,
  kCreateEventA,
  kGlobalAlloc,
  kCount,
};

// The next `times` calls of `call` fail as the real call fails on an I/O error,
// without touching anything.
void FailKernel32CallForTesting(Kernel32Call call, int times = 1);
// Clears every pending injected failure.
void ResetKernel32FailuresForTesting();

// For the stand-ins themselves: true (and one failure used up) when `call` is to fail.
bool Kernel32CallFails(Kernel32Call call);
