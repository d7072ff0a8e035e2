/*
 * Puts the calling thread to sleep unless an installed hook takes the call over; an atomic flag
 * spares sleeps without a hook the mutex.
 */
#include "os/kernel32/Sleep.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

std::mutex g_hookMutex;
std::function<bool(uint32_t)> g_hook;
std::atomic<bool> g_hasHook{false};

// A copy, so that a hook which blocks never holds up other threads' sleeps.
std::function<bool(uint32_t)> CurrentHook() {
  if (!g_hasHook.load(std::memory_order_acquire)) return nullptr;
  std::lock_guard<std::mutex> lock(g_hookMutex);
  return g_hook;
}

}  // namespace

void Sleep(uint32_t milliseconds) {
  // The hook runs with no lock held, so it may itself call SetSleepHook; when it answers false,
  // the real sleep follows.
  if (auto hook = CurrentHook(); hook && hook(milliseconds)) return;
  if (milliseconds == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetSleepHook(std::function<bool(uint32_t)> hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_hook = std::move(hook);
  g_hasHook.store(static_cast<bool>(g_hook), std::memory_order_release);
}
