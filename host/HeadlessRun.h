#pragma once
// The run without a display: the script drives the game in game time and the
// screenshots are the frames the game finished.

#include <string>

#include "host/GameSession.h"

// The script's waits in game time (stepped time must be on), its settles in real time
// and its screenshots of the last finished frame.
class HeadlessDriver final : public ScriptDriver {
 public:
  explicit HeadlessDriver(GameSession& session) : session_(session) {}

  bool Wait(int32_t milliseconds, std::string* error) override;
  // Game time stands still: the frames wait for the clock while the loader goes on.
  bool Settle(int32_t milliseconds, std::string* error) override;
  bool Shot(const std::string& path, std::string* error) override;

 private:
  GameSession& session_;
};

// The process's exit status.
int RunHeadless(const HostOptions& options, PluginLibrary& library);
