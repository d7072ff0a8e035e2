// The players' tokens and the die in the headless host, on the game's media: the die
// prompts beside the board, a click throws it, and the token walks from the hub to the
// first space the roll reaches, past a pile of two tokens on the way; screenshots are
// taken at each stage.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/GameHostFixture.h"
#include "tests/host/HostRun.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint32_t kBackground = 0x141E3C;
// The die's plate, as the test's die definition places it.
constexpr uint32_t kPlateX = 566;
constexpr uint32_t kPlateY = 200;

class PiecesHostThreaded : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string script = dir.File("input.txt");
    std::ofstream(script) << "wait 2000\nshot prompt\n"
                          << "move 566 170\nwait 100\nclick 566 170\n"
                          << "wait 250\nshot throwing\n"
                          << "wait 700\nshot result\n"
                          << "wait 900\nshot walking\n"
                          << "wait 2500\nshot arrived\n"
                          << "close\nwait 50\n";
    run = RunHost("--headless --script " + script + " --shots " + dir.Path() +
                      " --param resources=" ORBQUIZ_SOURCE_DIR "/media/properties/resources.xml" +
                      " --param die=" ORBQUIZ_TEST_DATA "/game/pieces_die.xml " +
                      ORBQUIZ_PIECES_PLUGIN,
                  "cd " ORBQUIZ_BINARY_DIR " && SDL_AUDIODRIVER=dummy");
  }
  RgbImage Shot(const std::string& name) {
    RgbImage shot;
    EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &shot)) << name;
    return shot;
  }
  // The number after `told` in the host's output, or -1.
  int32_t Told(const std::string& told, size_t word = 0) {
    const std::vector<std::vector<int32_t>> lines = ::Told(run.output, told);
    return lines.empty() || lines[0].size() <= word ? -1 : lines[0][word];
  }

  TempDir dir;
  HostRun run;
};

TEST_F(PiecesHostThreaded, ADieClickedThroughTheHostThrowsAndTheTokenWalksToAReachableSpace) {
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("notification input shown"), std::string::npos) << run.output;
  const int32_t roll = Told("rolled");
  const int32_t target = Told("rolled", 1);
  ASSERT_GE(roll, 1) << run.output;
  EXPECT_LE(roll, 6);
  EXPECT_EQ(Told("arrived"), target) << run.output;

  // The die's plate shows beside the board, and goes once the destination is chosen.
  EXPECT_NE(Shot("prompt").At(kPlateX, kPlateY), kBackground);
  EXPECT_NE(Shot("result").At(kPlateX, kPlateY), kBackground);
  EXPECT_EQ(Shot("arrived").At(kPlateX, kPlateY), kBackground);
  RgbImage walking = Shot("walking");
  EXPECT_GT(walking.width, 0u);
}

}  // namespace
