#pragma once
// The host interface object handed to the game: parameters from the command line,
// notifications printed, and the game's own end noted for the host's loop.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/HostInterface.h"

class GameHost final : public HostInterface {
 public:
  explicit GameHost(std::map<std::string, std::string> parameters)
      : parameters_(std::move(parameters)) {}

  int32_t CallHost(const char* function, const char* argument) override;
  int32_t GetParameter(const char* name, std::string& buffer) override;

  bool GameEnded() const { return gameEnded_.load(); }
  // Called (from any thread) once the game has ended by itself.
  void SetOnGameEnded(std::function<void()> wake) { onGameEnded_ = std::move(wake); }

 private:
  std::map<std::string, std::string> parameters_;
  std::mutex printing_;
  std::atomic<bool> gameEnded_{false};
  std::function<void()> onGameEnded_;
};
