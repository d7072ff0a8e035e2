// The level ends shown through the host program over a finished game's board, with the
// game's real results: the presentation runs to its end, continuing is allowed only
// then, and a click continues. The screenshots show the dialogs as the player sees them.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/host/HostRun.h"
#include "tests/support/TempDir.h"

namespace {

class LevelEndHostThreaded : public ::testing::Test {
 protected:
  HostRun Run(const std::string& steps, const std::string& parameters = "") {
    const std::string script = dir.File("input.txt");
    std::ofstream(script) << steps << "close\nwait 50\n";
    return RunHost("--headless --shots " + dir.Path() + " --script " + script + parameters + " " +
                   ORBQUIZ_LEVEL_END_PLUGIN);
  }
  RgbImage Shot(const std::string& name) {
    RgbImage image;
    EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &image)) << name;
    return image;
  }
  TempDir dir;
};

// The middle of the results' plate, where it stands once it has risen, and a point of
// the continue button.
constexpr uint32_t kPlateX = 250;
constexpr uint32_t kPlateY = 240;
constexpr uint32_t kButtonX = 250;
constexpr uint32_t kButtonY = 331;

TEST_F(LevelEndHostThreaded, TheTimeAttackEndCountsTheResultsAndThenAClickContinues) {
  // Before the end of the presentation a click does nothing.
  HostRun run =
      Run("settle 4000\nwait 200\nshot rising\nclick 40 40\nwait 800\nshot counting\nwait 6000\n"
          "shot won\nclick 40 40\nwait 100\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const size_t allowed = run.output.find("notification input allowed");
  const size_t continued = run.output.find("notification input continued");
  ASSERT_NE(allowed, std::string::npos) << run.output;
  ASSERT_NE(continued, std::string::npos) << run.output;
  EXPECT_LT(allowed, continued);
  const RgbImage rising = Shot("rising");
  const RgbImage won = Shot("won");
  ASSERT_EQ(won.width, 640u);
  // The plate stands over the board at the end, and the continue button has come in.
  EXPECT_NE(rising.At(kPlateX, kPlateY), won.At(kPlateX, kPlateY));
  EXPECT_NE(rising.At(kButtonX, kButtonY), won.At(kButtonX, kButtonY));
}

TEST_F(LevelEndHostThreaded, ALostTimeAttackGameAndTheOtherModesEndsShowTheirResults) {
  for (const std::string& name :
       {std::string("lost"), std::string("solitaire"), std::string("custom")}) {
    const std::string parameters = name == "lost" ? " --param result=loss"
                                   : name == "solitaire"
                                       ? " --param dialog=DIALOG_LEVELENDSOLITAIRE"
                                       : " --param dialog=DIALOG_LEVELENDCUSTOM";
    HostRun run = Run("settle 4000\nwait 8000\nshot " + name + "\n", parameters);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("notification input allowed"), std::string::npos) << run.output;
    EXPECT_EQ(Shot(name).width, 640u);
  }
}

}  // namespace
