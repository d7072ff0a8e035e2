// The category choice on the hub through the host program, on the game's own media:
// the board's category wheel dims the board, runs its light and stops on the space of
// the category it drew, and the choice dialog's buttons pick the question's category.
// The screenshots are compared with the board's pictures at the spaces' centres.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/host/GameHostFixture.h"
#include "tests/host/HostRun.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kImages = ORBQUIZ_BINARY_DIR "/media-stage/media/images/";
constexpr int32_t kRing[] = {24, 30, 36, 6, 12, 18};

struct Space {
  int32_t x = 0;
  int32_t y = 0;
  int32_t category = -1;
};

// The number after `key="` in the line, or -1.
int32_t Attribute(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=\"");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 3);
}

std::map<int32_t, Space> Spaces() {
  std::ifstream file(ORBQUIZ_SOURCE_DIR "/media/properties/board.xml");
  std::map<int32_t, Space> spaces;
  for (std::string line; std::getline(file, line);) {
    if (Attribute(line, "centerx") < 0) continue;
    spaces[Attribute(line, "idPosition")] = {Attribute(line, "centerx"), Attribute(line, "centery"),
                                             Attribute(line, "category")};
  }
  return spaces;
}

class CategoryHostThreaded : public ::testing::Test {
 protected:
  HostRun Run(const std::string& steps, const std::string& parameters) {
    const std::string script = dir.File("input.txt");
    std::ofstream(script) << steps << "close\nwait 50\n";
    return RunHost("--headless --shots " + dir.Path() + " --script " + script + " " + parameters +
                       " " + ORBQUIZ_CATEGORY_PLUGIN,
                   "SDL_AUDIODRIVER=dummy");
  }
  RgbImage Shot(const std::string& name) {
    RgbImage shot;
    EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &shot)) << name;
    return shot;
  }
  // How far the shot is from the picture around a space's centre, where the space's
  // symbol, the same in every look, does not cover all.
  static int32_t Around(const RgbImage& shot, const RgbImage& picture, const Space& c) {
    int32_t sum = 0;
    for (int32_t dy = -4; dy <= 4; ++dy) {
      for (int32_t dx = -4; dx <= 4; ++dx) {
        const auto x = static_cast<uint32_t>(c.x + dx);
        const auto y = static_cast<uint32_t>(c.y + dy);
        sum += ChannelDistance(shot.At(x, y), picture.At(x, y));
      }
    }
    return sum;
  }

  TempDir dir;
};

TEST_F(CategoryHostThreaded, TheWheelDimsTheBoardRunsItsLightAndStopsOnTheDrawnCategory) {
  HostRun run = Run("wait 900\nshot spinning\nwait 3500\nshot stopped\nwait 3000\nshot done\n",
                    "--param seed=7");
  ASSERT_EQ(run.status, 0) << run.output;
  const auto wheel = Told(run.output, "wheel");
  ASSERT_EQ(wheel.size(), 1u) << run.output;
  ASSERT_EQ(wheel[0].size(), 2u);
  const int32_t category = wheel[0][0];
  const int32_t chosen = wheel[0][1];
  const std::map<int32_t, Space> spaces = Spaces();
  ASSERT_EQ(spaces.size(), 73u);
  ASSERT_EQ(spaces.at(chosen).category, category);
  const auto done = Told(run.output, "done");
  ASSERT_EQ(done.size(), 1u) << run.output;
  EXPECT_EQ(done[0], std::vector<int32_t>{chosen});

  RgbImage board;
  RgbImage empty;
  RgbImage highlight;
  ASSERT_TRUE(ReadPng(kImages + "board.png", &board));
  ASSERT_TRUE(ReadPng(kImages + "board_empty.png", &empty));
  ASSERT_TRUE(ReadPng(kImages + "board_highlight.png", &highlight));
  const RgbImage spinning = Shot("spinning");
  const RgbImage stopped = Shot("stopped");
  const RgbImage last = Shot("done");
  // The plain spaces have faded away: the empty board shows where they stood.
  for (int32_t n : {1, 2, 3, 40, 50, 70}) {
    EXPECT_LT(Around(spinning, empty, spaces.at(n)), Around(spinning, board, spaces.at(n))) << n;
  }
  // Stopped: the chosen space pulses in its highlighted look; the other ring spaces are
  // dark. Once done, the chosen space is left standing in its own look.
  for (int32_t ring : kRing) {
    const Space& c = spaces.at(ring);
    if (ring == chosen) {
      EXPECT_LT(Around(stopped, highlight, c), Around(stopped, empty, c));
      EXPECT_LT(Around(last, board, c), Around(last, empty, c));
    } else {
      EXPECT_LT(Around(stopped, empty, c), Around(stopped, board, c)) << ring;
      EXPECT_LT(Around(last, empty, c), Around(last, board, c)) << ring;
    }
  }
}

TEST_F(CategoryHostThreaded, TheDialogShowsTheMissingWedgesAndAButtonPicksTheQuestionsCategory) {
  HostRun marked = Run("wait 500\nshot marked\n", "--param view=dialog --param any=1");
  ASSERT_EQ(marked.status, 0) << marked.output;
  const auto buttons = Told(marked.output, "button");
  ASSERT_EQ(buttons.size(), 6u) << marked.output;
  HostRun run = Run("wait 500\nshot plain\nclick " + std::to_string(buttons[4][1]) + " " +
                        std::to_string(buttons[4][2]) + "\nwait 600\nshot chosen\n",
                    "--param view=dialog");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Told(run.output, "question"), std::vector<std::vector<int32_t>>{{4}}) << run.output;

  // The player lacks wedges 0 and 3: only their marks stand beside their buttons, on
  // both sides, and only where every question can win a wedge.
  const RgbImage withMarks = Shot("marked");
  const RgbImage plain = Shot("plain");
  for (const std::vector<int32_t>& button : buttons) {
    const bool missing = button[0] == 0 || button[0] == 3;
    for (int32_t side : {-129, 129}) {
      const auto x = static_cast<uint32_t>(button[1] + side);
      const auto y = static_cast<uint32_t>(button[2]);
      EXPECT_EQ(ChannelDistance(withMarks.At(x, y), plain.At(x, y)) > 40, missing)
          << "category " << button[0] << " side " << side;
    }
  }
  // Once chosen, the dialog has gone: the board shows in full where it stood.
  const RgbImage chosen = Shot("chosen");
  const auto x = static_cast<uint32_t>(buttons[4][1]);
  const auto y = static_cast<uint32_t>(buttons[4][2]);
  EXPECT_GT(ChannelDistance(chosen.At(x, y), plain.At(x, y)), 40);
}

}  // namespace
