#pragma once
// Kernel object handles: a process-wide table from handle values to the objects
// behind them, so that a stale or foreign handle is refused instead of followed.

#include <cstdint>
#include <memory>

using HANDLE = void*;

// What FindFirstFileA answers when no listing could be made.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});

constexpr uint32_t INFINITE = 0xFFFFFFFFu;
constexpr uint32_t WAIT_OBJECT_0 = 0x00000000u;
constexpr uint32_t WAIT_TIMEOUT = 0x00000102u;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFFu;

// An object reachable through handles; it lives while a handle or a caller holds it.
class KernelObject {
 public:
  virtual ~KernelObject();
  // Waits up to `milliseconds` (INFINITE: without limit) for the object to be
  // signalled; objects that cannot be waited for answer WAIT_FAILED.
  virtual uint32_t Wait(uint32_t milliseconds);
};

// Enters the object into the table and answers its new handle (never null).
HANDLE OpenKernelHandle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null for a handle that is not open.
std::shared_ptr<KernelObject> KernelObjectOf(HANDLE handle);

// Closes the handle; the object goes when nothing else holds it. False for a handle
// that is not open.
bool CloseHandle(HANDLE handle);
// Waits for the object behind the handle; WAIT_FAILED for a handle that is not open.
uint32_t WaitForSingleObject(HANDLE handle, uint32_t milliseconds);
