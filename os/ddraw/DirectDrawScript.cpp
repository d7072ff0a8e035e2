#include "os/ddraw/DirectDrawScript.h"

#include <deque>
#include <map>
#include <mutex>

namespace {

struct Script {
  std::mutex mutex;
  std::map<std::string, std::deque<HRESULT>> results;
  std::vector<std::string> log;
  std::vector<uint32_t> caps;
};

Script& TheScript() {
  static Script script;
  return script;
}

}  // namespace

void ScriptDirectDrawResults(const std::string& call, std::vector<HRESULT> results) {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  auto& queue = script.results[call];
  queue.insert(queue.end(), results.begin(), results.end());
}

void ResetDirectDrawScript() {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  script.results.clear();
  script.log.clear();
  script.caps.clear();
}

HRESULT TakeScriptedDirectDrawResult(const std::string& call) {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
  script.log.push_back(call);
  auto found = script.results.find(call);
  if (found == script.results.end() || found->second.empty()) return DD_OK;
  HRESULT result = found->second.front();
  found->second.pop_front();
  return result;
}

std::vector<std::string> DirectDrawCallLog() {
  Script& script = TheScript();
  std::lock_guard<std::mutex> lock(script.mutex);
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
