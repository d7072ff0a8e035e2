/*
 * Numbers threads from 1 in the order they first ask.
 */
#include "os/kernel32/ThreadId.h"

#include <atomic>

uint32_t GetCurrentThreadId() {
  static std::atomic<uint32_t> next{1};
  thread_local const uint32_t id = next.fetch_add(1);
  return id;
}
