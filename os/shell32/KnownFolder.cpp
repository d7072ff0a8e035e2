#include "os/shell32/KnownFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::atomic<bool> g_fail{false};

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// The home folder from the environment, else from the user database.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (IsAbsolute(home)) return home;
  std::vector<char> scratch(16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found &&
      IsAbsolute(found->pw_dir)) {
    return found->pw_dir;
  }
  return std::string();
}

// The base folder of user data by the XDG rules: a relative $XDG_DATA_HOME is ignored.
std::string UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (IsAbsolute(data)) return data;
  std::string home = HomeFolder();
  return home.empty() ? home : home + "/.local/share";
}

}  // namespace

bool SHGetSpecialFolderPathA(char* path, int folder) {
  if (g_fail.load() || path == nullptr || folder != CSIDL_COMMON_APPDATA) return false;
  std::string found = UserDataFolder();
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  if (found.empty() || found.size() + 1 > MAX_PATH) return false;
  std::memcpy(path, found.c_str(), found.size() + 1);
  return true;
}

void FailFolderLookupForTesting(bool fail) { g_fail.store(fail); }
