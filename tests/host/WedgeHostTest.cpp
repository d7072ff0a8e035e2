// The game screen's wedge piece through the host program, on the game's own screen and
// media: it fades in with sparkles at its rest place, and is then won (it spirals into
// the board's middle and flies into the player's panel) or missed (it shakes and
// vanishes in a puff of smoke). The screenshots show each step as the player sees it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/host/HostRun.h"
#include "tests/support/TempDir.h"

namespace {

// The wedge's rest place in the game's constants, where the piece's centre stands.
constexpr uint32_t kRestX = 410;
constexpr uint32_t kRestY = 64;

class WedgeHostThreaded : public ::testing::Test {
 protected:
  // The wedge shows 2500 ms in and is decided 1500 ms later.
  HostRun Run(const std::string& steps, const std::string& outcome) {
    const std::string script = dir.File("input.txt");
    std::ofstream(script) << steps << "close\nwait 50\n";
    return RunHost("--headless --shots " + dir.Path() + " --script " + script +
                   " --param category=3 --param outcome=" + outcome + " " + ORBQUIZ_WEDGE_PLUGIN);
  }
  RgbImage Shot(const std::string& name) {
    RgbImage image;
    EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &image)) << name;
    return image;
  }
  // Where each text first appears in the output, in order; npos for a missing one.
  static bool InOrder(const std::string& output, const std::vector<std::string>& texts) {
    size_t from = 0;
    for (const std::string& text : texts) {
      from = output.find(text, from);
      if (from == std::string::npos) return false;
    }
    return true;
  }
  TempDir dir;
};

TEST_F(WedgeHostThreaded, AWonWedgeFadesInSpiralsToTheMiddleAndFliesIntoThePanel) {
  HostRun run =
      Run("wait 2400\nshot before\nwait 1000\nshot fading\nwait 400\nshot shown\nwait 900\n"
          "shot spiral\nwait 1200\nshot flight\nwait 700\nshot arrived\n",
          "won");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(InOrder(run.output, {"wedge shown", "wedge moved", "wedge arrived"})) << run.output;
  const RgbImage before = Shot("before");
  const RgbImage shown = Shot("shown");
  const RgbImage arrived = Shot("arrived");
  Shot("fading");
  Shot("spiral");
  Shot("flight");
  // The piece stands at its rest place once shown and has left it when it has arrived.
  EXPECT_NE(before.At(kRestX, kRestY), shown.At(kRestX, kRestY));
  EXPECT_NE(shown.At(kRestX, kRestY), arrived.At(kRestX, kRestY));
}

TEST_F(WedgeHostThreaded, AMissedWedgeShakesAndVanishesInAPuffOfSmoke) {
  HostRun run =
      Run("wait 2400\nshot before\nwait 1400\nshot shown\nwait 500\nshot shake\nwait 800\n"
          "shot puff\nwait 1000\nshot gone\n",
          "missed");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(InOrder(run.output, {"wedge shown", "wedge gone"})) << run.output;
  EXPECT_EQ(run.output.find("wedge moved"), std::string::npos) << run.output;
  const RgbImage before = Shot("before");
  const RgbImage shown = Shot("shown");
  const RgbImage puff = Shot("puff");
  const RgbImage gone = Shot("gone");
  Shot("shake");
  EXPECT_NE(before.At(kRestX, kRestY), shown.At(kRestX, kRestY));
  // The smoke stands where the wedge was, and then nothing is left of either.
  EXPECT_NE(shown.At(kRestX, kRestY), puff.At(kRestX, kRestY));
  EXPECT_EQ(before.At(kRestX, kRestY), gone.At(kRestX, kRestY));
}

}  // namespace
