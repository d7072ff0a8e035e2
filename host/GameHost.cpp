#include "host/GameHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int32_t GameHost::CallHost(const char* function, const char* argument) {
  std::string name = function != nullptr ? function : "";
  {
    std::lock_guard<std::mutex> lock(printing_);
    std::printf("notification %s %s\n", name.c_str(), argument != nullptr ? argument : "");
    std::fflush(stdout);
  }
  if (name == kGameEndedNotification && !gameEnded_.exchange(true) && onGameEnded_) onGameEnded_();
  return 1;
}

int32_t GameHost::GetParameter(const char* name, std::string& buffer) {
  auto found = parameters_.find(name != nullptr ? name : "");
  if (found == parameters_.end()) return 0;
  const std::string& value = found->second;
  std::memcpy(buffer.data(), value.data(), std::min(buffer.size(), value.size()));
  return static_cast<int32_t>(value.size());
}
