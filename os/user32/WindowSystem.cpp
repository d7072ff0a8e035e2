/*
 * One mutex guards the backend pointer, its thread id and the call queue; it is released before a
 * call or Wake runs, so that these can come back into the functions here. SetWindowSystemBackend
 * fixes the thread, CallOnWindowSystemThread runs a call or queues it, and RunWindowSystemCalls
 * drains the queue. With no backend a call is dropped.
 */
#include "os/user32/WindowSystem.h"

#include <deque>
#include <mutex>
#include <thread>

namespace {

struct WindowSystem {
  std::mutex mutex;
  // Not owned: the host must keep it alive while it is registered.
  WindowSystemBackend* backend = nullptr;
  std::thread::id thread;
  std::deque<std::function<void(WindowSystemBackend&)>> calls;
};

WindowSystem& TheWindowSystem() {
  static WindowSystem system;
  return system;
}

}  // namespace

void SetWindowSystemBackend(WindowSystemBackend* backend) {
  WindowSystem& system = TheWindowSystem();
  std::lock_guard<std::mutex> lock(system.mutex);
  system.backend = backend;
  system.thread = std::this_thread::get_id();
  system.calls.clear();
}

void RunWindowSystemCalls() {
  WindowSystem& system = TheWindowSystem();
  std::unique_lock<std::mutex> lock(system.mutex);
  if (system.backend == nullptr || system.thread != std::this_thread::get_id()) return;
  while (!system.calls.empty()) {
    auto call = std::move(system.calls.front());
    // Taken off the queue before it runs, so a nested RunWindowSystemCalls cannot run it twice.
    system.calls.pop_front();
    WindowSystemBackend* backend = system.backend;
    lock.unlock();
    call(*backend);
    lock.lock();
    // The call may have removed the backend while the lock was free.
    if (system.backend == nullptr) return;
  }
}

bool OnWindowSystemThread() {
  WindowSystem& system = TheWindowSystem();
  std::lock_guard<std::mutex> lock(system.mutex);
  return system.backend == nullptr || system.thread == std::this_thread::get_id();
}

void CallOnWindowSystemThread(std::function<void(WindowSystemBackend&)> call) {
  WindowSystem& system = TheWindowSystem();
  std::unique_lock<std::mutex> lock(system.mutex);
  WindowSystemBackend* backend = system.backend;
  if (backend == nullptr) return;
  if (system.thread == std::this_thread::get_id()) {
    lock.unlock();
    call(*backend);
    return;
  }
  system.calls.push_back(std::move(call));
  lock.unlock();
  backend->Wake();
}
