/*
 * Runs a start routine on a std::thread and lets handles wait for its end and read its result.
 * CreateThread starts the thread first and opens a handle only when that worked. The routine's
 * return value goes to Finish, which wakes the threads blocked in Wait. One mutex guards the
 * result and another the std::thread, so a join in progress does not hold up ExitCode.
 */
#include "os/kernel32/Thread.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/TimedWait.h"

namespace {

class KernelThread final : public KernelObject {
 public:
  ~KernelThread() override {
    // The last holder may be the thread itself, which cannot join itself.
    if (!thread_.joinable()) return;
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }

  // The thread holds the object until its start routine has returned.
  static bool Start(const std::shared_ptr<KernelThread>& self, LPTHREAD_START_ROUTINE start,
                    void* parameter) {
    std::lock_guard<std::mutex> joining(self->joinMutex_);
    try {
      self->thread_ = std::thread([self, start, parameter] { self->Finish(start(parameter)); });
    } catch (const std::system_error&) {
      // thread_ stays unjoinable when no thread could be made, so the destructor has nothing to
      // join.
      return false;
    }
    return true;
  }

  uint32_t Wait(uint32_t milliseconds) override {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!WaitUntilReady(finished_cv_, lock, milliseconds, [this] { return finished_; })) {
        return WAIT_TIMEOUT;
      }
    }
    Join();
    return WAIT_OBJECT_0;
  }

  bool ExitCode(uint32_t* exitCode) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Leaves *exitCode untouched and answers false, so a running thread cannot be mistaken for one
    // that returned some particular number.
    if (!finished_) return false;
    *exitCode = exitCode_;
    return true;
  }

 private:
  void Finish(uint32_t exitCode) {
    std::lock_guard<std::mutex> lock(mutex_);
    exitCode_ = exitCode;
    finished_ = true;
    finished_cv_.notify_all();
  }

  // The routine has returned; joining only waits for the thread's own exit.
  void Join() {
    std::lock_guard<std::mutex> joining(joinMutex_);
    // With several waiters the first one joins and the others find thread_ no longer joinable;
    // joining it twice would throw.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

  std::mutex mutex_;
  std::condition_variable finished_cv_;
  bool finished_ = false;
  uint32_t exitCode_ = 0;
  std::mutex joinMutex_;
  std::thread thread_;
};

}  // namespace

HANDLE CreateThread(LPTHREAD_START_ROUTINE start, void* parameter) {
  if (start == nullptr || Kernel32CallFails(Kernel32Call::kCreateThread)) return nullptr;
  auto thread = std::make_shared<KernelThread>();
  if (!KernelThread::Start(thread, start, parameter)) return nullptr;
  return OpenKernelHandle(std::move(thread));
}

bool GetExitCodeThread(HANDLE thread, uint32_t* exitCode) {
  // The cast gives null for a handle to another kind of object, such as a mutex.
  auto object = std::dynamic_pointer_cast<KernelThread>(KernelObjectOf(thread));
  return object != nullptr && exitCode != nullptr && object->ExitCode(exitCode);
}
