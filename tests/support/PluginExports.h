#pragma once
// The five exports of a test game library, forwarding to the platform's host-game
// functions with the library's own maker of its game object.

#include <string>

#include "platform/HostGameExports.h"

#define ORBQUIZ_EXPORT extern "C" __attribute__((visibility("default")))

#define ORBQUIZ_TEST_PLUGIN_EXPORTS(maker)                                                  \
  ORBQUIZ_EXPORT HostGame* CreateOlvexGame(HostInterface* host, HWND window,                \
                                           const std::string* name, int32_t width,          \
                                           int32_t height) {                                \
    return CreateHostGame(&maker, host, window, name, width, height);                       \
  }                                                                                         \
  ORBQUIZ_EXPORT bool StartOlvexGame() { return StartHostGame(); }                          \
  ORBQUIZ_EXPORT void ReleaseOlvexGame() { ReleaseHostGame(); }                             \
  ORBQUIZ_EXPORT bool ProcessOlvexMsg(UINT message, WPARAM wParam, LPARAM lParam,           \
                                      LRESULT* result) {                                    \
    return ProcessHostMessage(message, wParam, lParam, result);                             \
  }                                                                                         \
  ORBQUIZ_EXPORT void ReceiveOlvexNotification(int32_t first, int32_t second) {             \
    ReceiveHostNotification(first, second);                                                 \
  }
