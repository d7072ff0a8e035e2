#pragma once
// A game library run by the headless host on a script, with a profile and settings of
// its own (the hints are shown as to a new player) and its screenshots read back; what
// the library tells the host, and the measures its tests take of the screenshots.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/host/HostRun.h"
#include "tests/support/TempDir.h"

class GameHostTest : public ::testing::Test {
 protected:
  // Runs `library` on the script `text` with the extra host arguments `parameters`. Each
  // run of a test starts on fresh folders: the first's are "data" and "config" in `dir`.
  void RunGame(const std::string& library, const std::string& text,
               const std::string& parameters = "");
  // The same in a real window under Xvfb, its waits on the real clock.
  void RunGameInWindow(const std::string& library, const std::string& text,
                       const std::string& parameters = "");
  // Why a real window cannot be run here, or "" when it can.
  static std::string WhyNoWindow();
  // The screenshot `name` of the last run.
  RgbImage Shot(const std::string& name);

  TempDir dir;
  HostRun run;

 private:
  std::string GameFolders();

  int runs_ = 0;
};

// The numbers after "notification input <word>" of every such line of a run's output.
std::vector<std::vector<int32_t>> Told(const std::string& output, const std::string& word);
// Whether `line` is among the lines told.
bool Contains(const std::vector<std::vector<int32_t>>& lines, const std::vector<int32_t>& line);

// The sum of a 0xRRGGBB pixel's three channels.
uint32_t Brightness(uint32_t pixel);
// The mean brightness over the box from (x0, y0) to before (x1, y1).
uint32_t MeanBrightness(const RgbImage& shot, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1);
// The pixels of the box that differ between two shots of the same size.
int DifferentPixels(const RgbImage& a, const RgbImage& b, uint32_t x0, uint32_t y0, uint32_t x1,
                    uint32_t y1);
// The places in the box where the two shots disagree on ink: the status text pulses, so
// a pixel counts as ink by a threshold that both its faint and its full phase pass.
int DifferentInk(const RgbImage& a, const RgbImage& b, uint32_t x0, uint32_t y0, uint32_t x1,
                 uint32_t y1);
