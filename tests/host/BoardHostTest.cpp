// The game's board view in the headless host, on the game's own media: its build-up, the
// spaces a roll reaches pulsing, and its take-down, caught in screenshots at fixed game
// times (the plug-in's timeline) and compared with the board's pictures at every space's
// centre.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/HostRun.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kImages = ORBQUIZ_BINARY_DIR "/media-stage/media/images/";
constexpr uint32_t kBackground = 0x141E3C;
constexpr int32_t kHub = 73;

struct Centre {
  int32_t space, x, y;
};

// The number after `key="` in the line, or -1.
int32_t Attribute(const std::string& line, const std::string& key) {
  const size_t at = line.find(key + "=\"");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 2);
}

std::vector<Centre> Centres() {
  std::ifstream file(ORBQUIZ_SOURCE_DIR "/media/properties/board.xml");
  std::vector<Centre> centres;
  for (std::string line; std::getline(file, line);) {
    if (Attribute(line, "centerx") < 0) continue;
    centres.push_back(
        {Attribute(line, "idPosition"), Attribute(line, "centerx"), Attribute(line, "centery")});
  }
  return centres;
}

class BoardHostThreaded : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string script = dir.File("input.txt");
    std::ofstream(script) << "wait 800\nshot buildup\n"
                          << "wait 600\nshot board\n"
                          << "wait 550\nshot highlights\n"
                          << "wait 2600\nshot gone\n"
                          << "close\nwait 50\n";
    run = RunHost("--headless --script " + script + " --shots " + dir.Path() +
                      " --param resources=" ORBQUIZ_TEST_DATA "/game/board_resources.xml " +
                      ORBQUIZ_BOARD_PLUGIN,
                  "cd " ORBQUIZ_BINARY_DIR " && SDL_AUDIODRIVER=dummy");
    for (const char* name : {"board", "board_empty", "board_highlight"}) {
      ASSERT_TRUE(ReadPng(kImages + name + ".png", &pictures[name])) << name;
    }
    centres = Centres();
    ASSERT_EQ(centres.size(), 73u);
  }
  RgbImage Shot(const std::string& name) {
    RgbImage shot;
    EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &shot)) << name;
    return shot;
  }
  // The picture's pixel at a point of the view (the pictures stand at (0, 0)).
  uint32_t Picture(const char* name, const Centre& c) { return pictures[name].At(c.x, c.y); }
  // How far the shot is from the picture around a centre, where a space's symbol, the
  // same in every look, does not cover all.
  int32_t Around(const RgbImage& shot, const char* name, const Centre& c) {
    int32_t sum = 0;
    for (int32_t dy = -4; dy <= 4; ++dy) {
      for (int32_t dx = -4; dx <= 4; ++dx) {
        const auto x = static_cast<uint32_t>(c.x + dx);
        const auto y = static_cast<uint32_t>(c.y + dy);
        sum += ChannelDistance(shot.At(x, y), pictures[name].At(x, y));
      }
    }
    return sum;
  }

  TempDir dir;
  HostRun run;
  std::map<std::string, RgbImage> pictures;
  std::vector<Centre> centres;
};

TEST_F(BoardHostThreaded, TheBoardBuildsUpPulsesARollsTargetsAndTakesItselfDown) {
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("notification input shown"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("notification input hidden"), std::string::npos) << run.output;
  const std::string told = "notification input targets";
  const size_t at = run.output.find(told);
  ASSERT_NE(at, std::string::npos) << run.output;
  std::set<int32_t> targets;
  std::istringstream words(
      run.output.substr(at + told.size(), run.output.find('\n', at) - at - told.size()));
  for (int32_t space = 0; words >> space;) targets.insert(space);
  ASSERT_FALSE(targets.empty());

  // Half way through the build-up: the hub has appeared, the outer ring not yet.
  RgbImage buildup = Shot("buildup");
  for (const Centre& c : centres) {
    if (c.space == kHub) {
      EXPECT_LE(ChannelDistance(buildup.At(c.x, c.y), Picture("board", c)), 4);
    } else if (c.space == 3) {
      EXPECT_LE(ChannelDistance(buildup.At(c.x, c.y), Picture("board_empty", c)), 4);
    }
  }
  RgbImage board = Shot("board");
  for (const Centre& c : centres) {
    EXPECT_LE(ChannelDistance(board.At(c.x, c.y), Picture("board", c)), 4) << "space " << c.space;
  }
  RgbImage highlights = Shot("highlights");
  for (const Centre& c : centres) {
    const uint32_t shown = highlights.At(c.x, c.y);
    if (targets.count(c.space)) {
      EXPECT_LT(Around(highlights, "board_highlight", c), Around(highlights, "board", c))
          << "target " << c.space;
    } else {
      EXPECT_LE(ChannelDistance(shown, Picture("board", c)), 4) << "space " << c.space;
    }
  }
  RgbImage gone = Shot("gone");
  for (const Centre& c : centres) {
    EXPECT_EQ(gone.At(c.x, c.y), kBackground) << "space " << c.space;
  }
}

}  // namespace
