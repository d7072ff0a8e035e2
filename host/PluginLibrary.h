#pragma once
// The game library, loaded by name with its five exports looked up.

#include <string>

#include "platform/HostInterface.h"

class PluginLibrary {
 public:
  PluginLibrary() = default;
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  // False with `error` set when the library cannot be loaded or lacks an export.
  bool Load(const std::string& path, std::string* error);

  CreateOlvexGameFunction create = nullptr;
  StartOlvexGameFunction start = nullptr;
  ReleaseOlvexGameFunction release = nullptr;
  ProcessOlvexMsgFunction process = nullptr;
  ReceiveOlvexNotificationFunction notify = nullptr;

 private:
  void* handle_ = nullptr;
};
