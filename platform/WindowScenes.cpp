#include "platform/WindowScenes.h"

#include <atomic>

namespace {

std::atomic<WindowScenes*> g_scenes{nullptr};

}  // namespace

void RegisterWindowScenes(WindowScenes* scenes) { g_scenes.store(scenes); }

WindowScenes* RegisteredWindowScenes() { return g_scenes.load(); }
