/*
 * Keeps the one registered handler as a bare pointer, so it must unregister before it dies.
 */
#include "platform/FullScreenButtons.h"

#include <atomic>

namespace {

std::atomic<FullScreenButtons*> g_buttons{nullptr};

}  // namespace

void RegisterFullScreenButtons(FullScreenButtons* buttons) { g_buttons.store(buttons); }

FullScreenButtons* TheFullScreenButtons() { return g_buttons.load(); }
