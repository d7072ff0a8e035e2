/*
 * Keeps the registered window in one atomic pointer, which it does not own.
 */
#include "platform/sound/SoundWindow.h"

#include <atomic>

namespace {

std::atomic<SoundWindow*> g_window{nullptr};

}  // namespace

void SetSoundWindow(SoundWindow* window) { g_window.store(window); }

SoundWindow* GetSoundWindow() { return g_window.load(); }
