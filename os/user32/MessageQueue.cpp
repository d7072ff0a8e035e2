/*
 * Stores posted messages in one queue per thread identifier, all under a single mutex. Posting
 * picks the queue from the window's thread, a given identifier or the caller, and PeekMessageA
 * reads only the caller's own. Dispatching uses no queue: it looks up the window's procedure and
 * calls it directly.
 */
#include "os/user32/MessageQueue.h"

#include <deque>
#include <map>
#include <mutex>

#include "os/kernel32/ThreadId.h"
#include "os/user32/Window.h"

namespace {

struct Queues {
  std::mutex mutex;
  std::map<uint32_t, std::deque<MSG>> byThread;
};

Queues& TheQueues() {
  static Queues queues;
  return queues;
}

void Append(uint32_t threadId, const MSG& message) {
  Queues& queues = TheQueues();
  std::lock_guard<std::mutex> lock(queues.mutex);
  // Creates the queue when it is missing, so messages can be posted to a thread before it first
  // peeks.
  queues.byThread[threadId].push_back(message);
}

}  // namespace

bool PeekMessageA(MSG* message, HWND, UINT, UINT, UINT remove) {
  Queues& queues = TheQueues();
  std::lock_guard<std::mutex> lock(queues.mutex);
  auto found = queues.byThread.find(GetCurrentThreadId());
  if (found == queues.byThread.end() || found->second.empty()) return false;
  // With a null message and PM_REMOVE the oldest message is dropped unread.
  if (message != nullptr) *message = found->second.front();
  if (remove & PM_REMOVE) found->second.pop_front();
  return true;
}

bool TranslateMessage(const MSG*) { return false; }

LRESULT DispatchMessageA(const MSG* message) {
  if (message == nullptr || message->hwnd == nullptr) return 0;
  WNDPROC procedure = GetWindowProcedure(message->hwnd);
  if (procedure == nullptr) return 0;
  // No queue lock is held here, so the procedure may post or peek messages itself.
  return procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

bool PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  uint32_t threadId = GetCurrentThreadId();
  if (window != nullptr) {
    threadId = GetWindowThreadId(window);
    // Identifier 0 means the window does not exist, so nothing is queued.
    if (threadId == 0) return false;
  }
  Append(threadId, MSG{window, message, wParam, lParam});
  return true;
}

bool PostThreadMessageA(uint32_t threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (threadId == 0) return false;
  Append(threadId, MSG{nullptr, message, wParam, lParam});
  return true;
}

void PostQuitMessage(int32_t exitCode) {
  // The exit code travels as unsigned, so -1 arrives as 0xFFFFFFFF and must be cast back.
  Append(GetCurrentThreadId(), MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

void ClearMessageQueueForTesting() {
  Queues& queues = TheQueues();
  std::lock_guard<std::mutex> lock(queues.mutex);
  queues.byThread.erase(GetCurrentThreadId());
}
