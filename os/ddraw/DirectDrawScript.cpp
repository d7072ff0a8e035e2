/*
 * Keeps one process-wide script: a queue of results for each call name and two logs, guarded by
 * one mutex. Scripting appends to the queues and each matching invocation takes one result from
 * the front. The waiting count is the total over all queues and is changed only under the mutex.
 */
#include "os/ddraw/DirectDrawScript.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>

namespace {

struct Script {
  std::mutex mutex;
  std::map<std::string, std::deque<HRESULT>> results;
  std::vector<std::string> log;
  // How many scripted results are waiting, so the per-pixel calls can skip the lock.
  std::atomic<size_t> waiting{0};
  std::vector<uint32_t> caps;
};

Script& TheScript() {
  static Script script;
  return script;
}

}  // namespace

// Results go behind those still queued. A scripted DD_OK lets its invocation work, so failure,
// DD_OK, failure makes the first and third fail.
void ScriptDirectDrawResults(const std::string& call, std::vector<HRESULT> results) {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  auto& queue = script.results[call];
  queue.insert(queue.end(), results.begin(), results.end());
  script.waiting += results.size();
}

void ResetDirectDrawScript() {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  script.results.clear();
  script.log.clear();
  script.waiting = 0;
  script.caps.clear();
}

namespace {

// The next scripted result of `call`; the caller holds the script's mutex.
HRESULT TakeLocked(Script& script, const std::string& call) {
  auto found = script.results.find(call);
  // A used-up queue stays in the map, so an empty one means the same as none.
  if (found == script.results.end() || found->second.empty()) return DD_OK;
  HRESULT result = found->second.front();
  found->second.pop_front();
  --script.waiting;
  return result;
}

}  // namespace

HRESULT TakeScriptedDirectDrawResult(const std::string& call) {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  script.log.push_back(call);
  return TakeLocked(script, call);
}

HRESULT TakeScriptedHotDirectDrawResult(const std::string& call) {
  Script& script = TheScript();
  // Any queued result, even for another call, sends Lock and Unlock through the mutex.
  if (script.waiting.load(std::memory_order_acquire) == 0) return DD_OK;
  std::lock_guard<std::mutex> lock(script.mutex);
  return TakeLocked(script, call);
}

std::vector<std::string> DirectDrawCallLog() {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  // Copied while the mutex is held, so the caller's list does not change with later calls.
  return script.log;
}

void LogDirectDrawSurfaceCaps(uint32_t caps) {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  script.caps.push_back(caps);
}

std::vector<uint32_t> DirectDrawSurfaceCapsLog() {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  return script.caps;
}
