#include "rules/HintManagerInterface.h"

#include <atomic>

namespace {

// Registered on the host thread at start-up, used on the game thread.
std::atomic<HintManagerInterface*> g_manager{nullptr};

}  // namespace

void RegisterHintManager(HintManagerInterface* manager) { g_manager.store(manager); }

HintManagerInterface* RegisteredHintManager() { return g_manager.load(); }

int32_t HintCount() {
  HintManagerInterface* manager = RegisteredHintManager();
  return manager != nullptr ? manager->GetHintCount() : 0;
}

void ResetHintEventCount(int32_t hintId) {
  if (HintManagerInterface* manager = RegisteredHintManager()) manager->ResetEventCount(hintId);
}
