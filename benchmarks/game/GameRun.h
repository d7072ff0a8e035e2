#pragma once
// The whole game in the benchmark's own process, run as the host program runs it
// headless: the game library's exports linked in, the host's session and input, game
// time stepped by the driver, the build folder as the game's folder and a data and a
// settings folder of its own (a new player, as on a first start).

#include <cstdint>
#include <memory>
#include <string>

#include "host/GameSession.h"
#include "host/HostOptions.h"
#include "host/PluginLibrary.h"
#include "tests/support/GameScripts.h"

class RenderTask;

// Enters the build folder and points XDG_DATA_HOME and XDG_CONFIG_HOME at a new temporary
// folder for as long as it lives; removes the folder at the end.
class GameFolders {
 public:
  GameFolders();
  ~GameFolders();
  GameFolders(const GameFolders&) = delete;
  GameFolders& operator=(const GameFolders&) = delete;
  const std::string& Data() const { return data_; }
  // Forgets the profiles and settings the last run saved, so that the next run starts as
  // a new player, as its script expects.
  void Clear() const;

 private:
  std::string old_;
  std::string data_;
};

class GameRun {
 public:
  // `stepped`: game time moves only through Run's waits; else the real clock runs it.
  explicit GameRun(bool stepped);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Creates and starts the game; false (with the reason printed) when it did not.
  bool Start();
  // Runs input-script commands (stepped time only); false (with the reason printed) on
  // an error.
  bool Run(const std::string& script);
  // The serial of the last frame the game presented (0 before the first).
  uint64_t FrameSerial();
  // The current scene's drawing pass; call it only while stepped time holds the game
  // thread between two frames.
  RenderTask* CurrentRenderTask() const;
  // Releases the game.
  void Stop();

 private:
  bool stepped_;
  HostOptions options_;
  PluginLibrary library_;
  std::unique_ptr<GameSession> session_;
};

// kToFirstTurn, kHintsOff, kLaterGameStart and kBackToTitle are the host tests' own
// (tests/support/GameScripts.h).

// Rolls the die and moves the token.
extern const char kTurn[];
// The pause dialog opened and closed.
extern const char kPauseAndResume[];
extern const char kOpenMenu[];

// The process's resident memory and its peak so far, in megabytes.
double ResidentMegabytes();
double PeakResidentMegabytes();
