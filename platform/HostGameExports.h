#pragma once
// The work behind the five exports, over the one game of the process. A library's
// exports forward to these with the function that makes its own game object; nothing
// here lets an exception out to the host.

#include <cstdint>
#include <string>

#include "os/user32/Messages.h"
#include "platform/HostGame.h"

// A new game object without a reference.
using HostGameMaker = HostGame* (*)();

// Null when a game exists already, when the object cannot be made or when its Init
// fails (the game is then released, which runs its teardown).
HostGame* CreateHostGame(HostGameMaker make, HostInterface* host, HWND window,
                         const std::string* name, int32_t width, int32_t height);
// Starts the game thread; false without a game, or when it was started already.
bool StartHostGame();
// Stops the game thread and releases the game; nothing without one.
void ReleaseHostGame();
// Hands a message of the host's window to the window procedure on the caller's thread;
// stores its result (0 without a game or window) and answers whether it is not 0.
bool ProcessHostMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
void ReceiveHostNotification(int32_t first, int32_t second);

// The process's game; null while none exists.
HostGame* CurrentHostGame();
// The window's way to end the game when it is closed (HostGame::EndGame); nothing
// without a game.
void EndCurrentGame();
// The fatal display error's way: the game quits, the host stays.
void QuitCurrentGame();

// Defines a game library's five exports, as the host program looks them up, over the
// work above; `maker` makes the library's own game object.
#define ORBQUIZ_DEFINE_HOST_EXPORTS(maker)                                                         \
  extern "C" __attribute__((visibility("default"))) HostGame* CreateOlvexGame(                     \
      HostInterface* host, HWND window, const std::string* name, int32_t width, int32_t height) {  \
    return CreateHostGame(maker, host, window, name, width, height);                               \
  }                                                                                                \
  extern "C" __attribute__((visibility("default"))) bool StartOlvexGame() {                        \
    return StartHostGame();                                                                        \
  }                                                                                                \
  extern "C" __attribute__((visibility("default"))) void ReleaseOlvexGame() { ReleaseHostGame(); } \
  extern "C" __attribute__((visibility("default"))) bool ProcessOlvexMsg(                          \
      UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {                               \
    return ProcessHostMessage(message, wParam, lParam, result);                                    \
  }                                                                                                \
  extern "C" __attribute__((visibility("default"))) void ReceiveOlvexNotification(                 \
      int32_t first, int32_t second) {                                                             \
    ReceiveHostNotification(first, second);                                                        \
  }
