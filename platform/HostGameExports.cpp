#include "platform/HostGameExports.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>

#include "platform/GameWindow.h"

namespace {

std::atomic<HostGame*> g_game{nullptr};
// Creation and release run on the host's thread; the lock only keeps a confused host
// from racing the two.
std::mutex g_lifetime;

void Report(const char* where, const std::exception* error) {
  std::fprintf(stderr, "%s failed: %s\n", where,
               error != nullptr ? error->what() : "unknown error");
}

// Runs `body`, turning any exception into `failed`.
template <class Result, class Body>
Result Guarded(const char* where, Result failed, Body body) {
  try {
    return body();
  } catch (const std::exception& error) {
    Report(where, &error);
  } catch (...) {
    Report(where, nullptr);
  }
  return failed;
}

}  // namespace

HostGame* CreateHostGame(HostGameMaker make, HostInterface* host, HWND window,
                         const std::string* name, int32_t width, int32_t height) {
  std::lock_guard<std::mutex> lock(g_lifetime);
  if (g_game.load() != nullptr || make == nullptr) return nullptr;
  HostGame* game = Guarded<HostGame*>("Creating the game", nullptr, make);
  if (game == nullptr) return nullptr;
  g_game.store(game);
  game->AddRef();
  bool started = Guarded("Starting the game", false, [&] {
    return game->Init(host, window, name != nullptr ? *name : std::string(), width, height);
  });
  if (started) return game;
  Guarded("Releasing the game", 0, [&] {
    game->Release();
    return 0;
  });
  g_game.store(nullptr);
  return nullptr;
}

bool StartHostGame() {
  return Guarded("Starting the game thread", false, [] {
    HostGame* game = g_game.load();
    return game != nullptr && game->StartThread();
  });
}

void ReleaseHostGame() {
  std::lock_guard<std::mutex> lock(g_lifetime);
  HostGame* game = g_game.load();
  if (game == nullptr) return;
  Guarded("Releasing the game", 0, [&] {
    game->StopThread();
    game->Release();
    return 0;
  });
  g_game.store(nullptr);
}

bool ProcessHostMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT answer = Guarded<LRESULT>("Handling a window message", 0, [&]() -> LRESULT {
    GameWindow* window = TheGameWindow();
    if (g_game.load() == nullptr || window == nullptr) return 0;
    return GameWindow::WindowProc(window->GetHwnd(), message, wParam, lParam);
  });
  if (result != nullptr) *result = answer;
  return answer != 0;
}

void ReceiveHostNotification(int32_t first, int32_t second) {
  Guarded("Handling a host notification", 0, [&] {
    if (HostGame* game = g_game.load()) game->OnHostNotification(first, second);
    return 0;
  });
}

HostGame* CurrentHostGame() { return g_game.load(); }

void EndCurrentGame() {
  if (HostGame* game = g_game.load()) game->EndGame();
}

void QuitCurrentGame() {
  if (HostGame* game = g_game.load()) game->RequestQuit();
}
