// The sprite plug-in's scene, run by the host program: its screenshots are compared with
// a picture worked out from the drawing rules, and clicks reach the sprite under them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "tests/host/HostRun.h"
#include "tests/support/SpriteSceneLayout.h"
#include "tests/support/TempDir.h"

namespace {

using namespace sprite_scene;

// The canvas's blend of one channel: d + ((c - d) x a) >> 8, arithmetic shift.
uint32_t BlendChannel(uint32_t d, uint32_t c, int32_t a) {
  return static_cast<uint32_t>(static_cast<int32_t>(d) +
                               ((static_cast<int32_t>(c) - static_cast<int32_t>(d)) * a >> 8));
}

uint32_t Blend(uint32_t d, uint32_t c, int32_t a) {
  return BlendChannel(d >> 16 & 0xFF, c >> 16 & 0xFF, a) << 16 |
         BlendChannel(d >> 8 & 0xFF, c >> 8 & 0xFF, a) << 8 | BlendChannel(d & 0xFF, c & 0xFF, a);
}

// A window rectangle: left, top, right and bottom edges (right and bottom excluded).
struct Area {
  int32_t left, top, right, bottom;
  bool Contains(int32_t x, int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  // Within one pixel of an edge, where nearest sampling of a turned or scaled picture
  // may fall either way.
  bool OnEdge(int32_t x, int32_t y) const {
    const Area outer{left - 1, top - 1, right + 1, bottom + 1};
    const Area inner{left + 1, top + 1, right - 1, bottom - 1};
    return outer.Contains(x, y) && !inner.Contains(x, y);
  }
};

Area TopLeftArea(const Box& box) { return {box.x, box.y, box.x + box.width, box.y + box.height}; }

// The drawn extent of a centre-anchored sprite of w x h turned by a quarter (or not)
// and scaled about its position.
Area CentredArea(const Box& box, float scale, bool quarterTurn) {
  const int32_t w = static_cast<int32_t>((quarterTurn ? box.height : box.width) * scale);
  const int32_t h = static_cast<int32_t>((quarterTurn ? box.width : box.height) * scale);
  return {box.x - w / 2, box.y - h / 2, box.x + w / 2, box.y + h / 2};
}

// The colour the scene must show at (x, y), or -1 where the rules leave a pixel's
// coverage to the sampling.
int64_t Expected(int32_t x, int32_t y, bool pressed) {
  const Area grown = CentredArea(kGrown, kGrownScale, false);
  const Area turned = CentredArea(kTurned, 1.0f, true);
  const Area button{kButtonParent.x + kButton.x, kButtonParent.y + kButton.y,
                    kButtonParent.x + kButton.x + kButton.width,
                    kButtonParent.y + kButton.y + kButton.height};
  if (button.Contains(x, y)) return pressed ? kButtonPressedColour : kButtonColour;
  if (TopLeftArea(kFlipbook).Contains(x, y)) return kFlipColours[2];
  if (turned.OnEdge(x, y) || grown.OnEdge(x, y)) return -1;
  if (turned.Contains(x, y)) return kTurnedColour;
  if (grown.Contains(x, y)) return kGrownColour;
  if (TopLeftArea(kFaded).Contains(x, y))
    return Blend(kBackgroundColour, kFadedColour, kFadedAlpha);
  return kBackgroundColour;
}

class SpriteSceneThreaded : public ::testing::Test {
 protected:
  HostRun Run(const std::string& script) {
    const std::string path = dir.File("input.txt");
    std::ofstream(path) << script;
    return RunHost("--headless --script " + path + " --shots " + dir.Path() + " " +
                   ORBQUIZ_SPRITE_PLUGIN);
  }
  // Compares every pixel with the worked-out picture; answers the pixels compared.
  int Compare(const std::string& name, bool pressed) {
    RgbImage shot;
    EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &shot)) << name;
    EXPECT_EQ(shot.width, 640u);
    EXPECT_EQ(shot.height, 480u);
    int compared = 0, wrong = 0;
    for (uint32_t y = 0; y < shot.height; ++y) {
      for (uint32_t x = 0; x < shot.width; ++x) {
        const int64_t expected =
            Expected(static_cast<int32_t>(x), static_cast<int32_t>(y), pressed);
        if (expected < 0) continue;
        ++compared;
        if (shot.At(x, y) != static_cast<uint32_t>(expected) && ++wrong <= 5) {
          ADD_FAILURE() << name << " at " << x << "," << y << ": " << std::hex << shot.At(x, y)
                        << " instead of " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << name;
    return compared;
  }
  TempDir dir;
};

}  // namespace

TEST_F(SpriteSceneThreaded, TheShotMatchesTheWorkedOutPictureAndClicksReachTheSprite) {
  HostRun run =
      Run("wait 400\n"
          "shot before\n"
          "click 500 400\n"
          "click 120 310\n"
          "wait 100\n"
          "shot after\n"
          "quit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("notification input unhandled 500 400"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("notification input sprite clicked 120 310"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("unhandled 120 310"), std::string::npos) << run.output;
  // Only the one-pixel bands along the turned and scaled sprites' edges (320 pixels each)
  // are left out.
  EXPECT_EQ(Compare("before", false), 640 * 480 - 640);
  EXPECT_EQ(Compare("after", true), 640 * 480 - 640);
  if (const char* keep = std::getenv("ORBQUIZ_KEEP_SHOTS")) {
    std::system(
        ("cp " + dir.File("before.png") + " " + dir.File("after.png") + " " + keep).c_str());
  }
}
