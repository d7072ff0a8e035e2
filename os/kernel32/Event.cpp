/*
 * Implements events as kernel objects: a flag guarded by a mutex, with a condition variable for
 * the waiters. CreateEventA puts the object in the handle table, and setting or resetting looks it
 * up there again.
 */
#include "os/kernel32/Event.h"

#include <condition_variable>
#include <mutex>

#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/TimedWait.h"

namespace {

class KernelEvent final : public KernelObject {
 public:
  KernelEvent(bool manualReset, bool initialState)
      : manualReset_(manualReset), signalled_(initialState) {}

  uint32_t Wait(uint32_t milliseconds) override {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!WaitUntilReady(changed_, lock, milliseconds, [this] { return signalled_; })) {
      return WAIT_TIMEOUT;
    }
    // The lock is still held from the check of the flag, so two waiters cannot both take one
    // signal.
    if (!manualReset_) signalled_ = false;
    return WAIT_OBJECT_0;
  }

  void Set(bool signalled) {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = signalled;
    if (!signalled) return;
    if (manualReset_) {
      changed_.notify_all();
    } else {
      // One waiter is enough, as it clears the flag again before another could pass.
      changed_.notify_one();
    }
  }

 private:
  const bool manualReset_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signalled_;
};

bool SetEventState(HANDLE event, bool signalled) {
  // The cast gives null for handles of other kinds, and the shared pointer keeps the event alive
  // if another thread closes its handle meanwhile.
  auto object = std::dynamic_pointer_cast<KernelEvent>(KernelObjectOf(event));
  if (object == nullptr) return false;
  object->Set(signalled);
  return true;
}

}  // namespace

HANDLE CreateEventA(bool manualReset, bool initialState) {
  if (Kernel32CallFails(Kernel32Call::kCreateEventA)) return nullptr;
  return OpenKernelHandle(std::make_shared<KernelEvent>(manualReset, initialState));
}

bool SetEvent(HANDLE event) { return SetEventState(event, true); }

bool ResetEvent(HANDLE event) { return SetEventState(event, false); }
