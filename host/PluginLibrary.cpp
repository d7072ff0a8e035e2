#include "host/PluginLibrary.h"

#include <dlfcn.h>

namespace {

template <class Function>
bool Find(void* handle, const char* name, Function* function, std::string* error) {
  *function = reinterpret_cast<Function>(dlsym(handle, name));
  if (*function == nullptr) *error = std::string("the game library has no export ") + name;
  return *function != nullptr;
}

}  // namespace

PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool PluginLibrary::Load(const std::string& path, std::string* error) {
  // A bare file name would be searched on the library path only; the user means the file.
  std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    *error = "cannot load the game library " + path + ": " + (reason != nullptr ? reason : "");
    return false;
  }
  return Find(handle_, kCreateOlvexGameName, &create, error) &&
         Find(handle_, kStartOlvexGameName, &start, error) &&
         Find(handle_, kReleaseOlvexGameName, &release, error) &&
         Find(handle_, kProcessOlvexMsgName, &process, error) &&
         Find(handle_, kReceiveOlvexNotificationName, &notify, error);
}
