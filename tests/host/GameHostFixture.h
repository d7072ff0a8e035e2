#pragma once
// A game library run by the headless host on a script, with a profile and settings of
// its own (the hints are shown as to a new player) and its screenshots read back.

#include <gtest/gtest.h>

#include <string>

#include "tests/host/HostRun.h"
#include "tests/support/TempDir.h"

class GameHostTest : public ::testing::Test {
 protected:
  // Runs `library` on the script `text` with the extra host arguments `parameters`.
  void RunGame(const std::string& library, const std::string& text,
               const std::string& parameters = "");
  // The same in a real window under Xvfb, its waits on the real clock.
  void RunGameInWindow(const std::string& library, const std::string& text,
                       const std::string& parameters = "");
  // The screenshot `name` of the last run.
  RgbImage Shot(const std::string& name);

  TempDir dir;
  HostRun run;
};
