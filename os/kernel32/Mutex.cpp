/*
 * Hands out recursive, thread-owned mutexes behind kernel handles. Creation looks a name up in a
 * process-wide table, or bypasses the table for an unnamed mutex, and puts the object behind a new
 * handle. Wait takes the mutex or deepens the owner's hold, and ReleaseMutex undoes one such hold.
 */
#include "os/kernel32/Mutex.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/TimedWait.h"

namespace {

class KernelMutex final : public KernelObject {
 public:
  uint32_t Wait(uint32_t milliseconds) override {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(mutex_);
    // The owner passes at once: its second Wait makes count_ 2, and two releases are then needed
    // before another thread gets in.
    if (!WaitUntilReady(released_, lock, milliseconds,
                        [&] { return count_ == 0 || owner_ == self; })) {
      return WAIT_TIMEOUT;
    }
    owner_ = self;
    ++count_;
    return WAIT_OBJECT_0;
  }

  bool Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == 0 || owner_ != std::this_thread::get_id()) return false;
    if (--count_ == 0) {
      owner_ = std::thread::id();
      // Waking one waiter is enough, since only one can take the mutex and the owner itself never
      // blocks in Wait.
      released_.notify_one();
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::thread::id owner_;
  uint32_t count_ = 0;
};

struct NameTable {
  std::mutex mutex;
  // Weak pointers, so that the table itself keeps no mutex alive.
  std::map<std::string, std::weak_ptr<KernelMutex>> byName;
};

// Never destroyed, like the handle table: static objects close their mutexes at exit.
NameTable& Names() {
  static NameTable* names = new NameTable;
  return *names;
}

std::shared_ptr<KernelMutex> NamedMutex(const std::string& name) {
  NameTable& names = Names();
  std::lock_guard<std::mutex> lock(names.mutex);
  // An unknown name gets an empty entry here, whose lock() is null just like that of a mutex
  // already gone.
  std::shared_ptr<KernelMutex> mutex = names.byName[name].lock();
  if (!mutex) {
    mutex = std::make_shared<KernelMutex>();
    names.byName[name] = mutex;
  }
  // Forget names whose mutexes are gone, so the table does not grow without end.
  std::erase_if(names.byName, [](const auto& entry) { return entry.second.expired(); });
  return mutex;
}

}  // namespace

HANDLE CreateMutexA(const char* name) {
  if (Kernel32CallFails(Kernel32Call::kCreateMutexA)) return nullptr;
  std::shared_ptr<KernelMutex> mutex =
      (name == nullptr || *name == '\0') ? std::make_shared<KernelMutex>() : NamedMutex(name);
  return OpenKernelHandle(std::move(mutex));
}

bool ReleaseMutex(HANDLE mutex) {
  auto object = std::dynamic_pointer_cast<KernelMutex>(KernelObjectOf(mutex));
  return object != nullptr && object->Release();
}
