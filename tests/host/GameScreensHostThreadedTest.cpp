// The game library's screens through the headless host: the title while it loads and
// once it is ready, a click through the transition to the game screen, its pause and
// menu buttons, the sound key and a focus loss, each checked on its screenshot.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/host/GameHostFixture.h"

namespace {

const std::string kGame = ORBQUIZ_GAME_LIBRARY;
const std::string kGameBackground =
    ORBQUIZ_BINARY_DIR "/media-stage/media/images/game_background.png";

// The welcome hint's OK, the time-attack set-up's normal button and the OK of the first
// turn's hint, left of the die and above it; the pause button's and the menu button's middles, a
// click anywhere on the pause screen, and the OK of the menu's hint beside the menu and the menu's
// first button, as the game's definitions place them.
const char kScript[] =
    "wait 150\n"
    "shot loading\n"
    "settle 4000\n"
    "wait 8000\n"
    "shot ready\n"
    "click 320 200\n"
    "wait 1200\n"
    "shot game\n"
    "click 250 260\n"
    "wait 600\n"
    "click 186 235\n"
    "wait 6000\n"
    "shot roll-hint\n"
    "click 367 151\n"
    "wait 2000\n"
    "shot playing\n"
    "click 502 438\n"
    "wait 600\n"
    "shot pause\n"
    "click 250 237\n"
    "wait 600\n"
    "shot resumed\n"
    "type s\n"
    "wait 400\n"
    "shot speaker\n"
    "click 554 438\n"
    "wait 600\n"
    "shot menu\n"
    "wait 400\n"
    "click 500 146\n"
    "wait 600\n"
    "click 250 90\n"
    "wait 600\n"
    "blur\n"
    "wait 600\n"
    "shot blurred\n"
    "quit\n";

uint32_t Red(uint32_t pixel) { return pixel >> 16; }
bool IsGold(uint32_t pixel) { return Red(pixel) > 0xE0 && (pixel & 0xFF) < 0x80; }
bool IsPaper(uint32_t pixel) { return Red(pixel) > 0xF0 && (pixel & 0xFF) > 0xD0; }

// The pixels of the invitation's row that are near white.
int WhitePixels(const RgbImage& shot) {
  int count = 0;
  for (uint32_t y = 432; y < 452; ++y) {
    for (uint32_t x = 200; x < 440; ++x) {
      const uint32_t pixel = shot.At(x, y);
      count += Red(pixel) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200;
    }
  }
  return count;
}

class GameScreensHostThreaded : public GameHostTest {
 protected:
  void Run(const std::string& text, const std::string& parameters = "") {
    RunGame(kGame, text, parameters);
  }
};

TEST_F(GameScreensHostThreaded, TheTitleLoadsAndAClickLeadsToTheGameScreenAndItsDialogs) {
  Run(kScript);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("startupFailed"), std::string::npos) << run.output;

  // Loading: the bar has not reached its right end; ready, it is whole and the
  // invitation to play has come up under the (pulsing) start button.
  const RgbImage loading = Shot("loading");
  const RgbImage ready = Shot("ready");
  ASSERT_EQ(ready.width, 640u);
  EXPECT_FALSE(IsGold(loading.At(470, 327)));
  EXPECT_TRUE(IsGold(ready.At(470, 327)));
  EXPECT_TRUE(IsGold(ready.At(165, 327)));
  EXPECT_EQ(WhitePixels(loading), 0);
  EXPECT_GT(WhitePixels(ready), 50);

  // The game screen: its background wherever nothing stands on it yet.
  const RgbImage game = Shot("game");
  RgbImage background;
  ASSERT_TRUE(ReadPng(kGameBackground, &background));
  int differences = 0;
  for (uint32_t y = 0; y < 400; ++y) {
    for (uint32_t x = 505; x < 640; ++x) differences += game.At(x, y) != background.At(x, y);
  }
  EXPECT_EQ(differences, 0);
  // The welcome hint over the darkened screen.
  EXPECT_TRUE(IsPaper(game.At(150, 140)));
  EXPECT_LT(Red(game.At(60, 300)), Red(background.At(60, 300)));

  // The first turn's hint stands left of the die's place and above it, its pointing
  // corner at the die's top-left corner (504, 200), and leaves the die's plate clear.
  const RgbImage rollHint = Shot("roll-hint");
  EXPECT_TRUE(IsPaper(rollHint.At(480, 120)));
  EXPECT_TRUE(IsGold(rollHint.At(495, 191)));
  int onTheDie = 0;
  for (uint32_t y = 200; y < 304; ++y) {
    for (uint32_t x = 504; x < 636; ++x)
      onTheDie += IsPaper(rollHint.At(x, y)) || IsGold(rollHint.At(x, y));
  }
  EXPECT_EQ(onTheDie, 0);

  // Set up: the board stands where the background was darkened.
  const RgbImage playing = Shot("playing");
  EXPECT_NE(playing.At(60, 300), game.At(60, 300));

  // The pause screen (its gold badge) and the menu (its paper beside the buttons) over
  // the darkened game area; a focus loss opens the pause screen again.
  for (const char* name : {"pause", "menu", "blurred"}) {
    const RgbImage shot = Shot(name);
    if (std::string(name) == "menu") {
      EXPECT_TRUE(IsPaper(shot.At(130, 200))) << name;
    } else {
      EXPECT_TRUE(IsGold(shot.At(280, 200))) << name;
    }
    EXPECT_LT(Red(shot.At(60, 300)), Red(playing.At(60, 300))) << name;
  }
  // Continued: the game area is clear again; the sound key mutes the game and shows the
  // struck-out speaker (its red cross) beside the buttons.
  EXPECT_EQ(Shot("resumed").At(60, 300), playing.At(60, 300));
  const RgbImage speaker = Shot("speaker");
  int cross = 0;
  for (uint32_t y = 416; y < 464; ++y) {
    for (uint32_t x = 582; x < 630; ++x) {
      const uint32_t pixel = speaker.At(x, y);
      cross += Red(pixel) > 180 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
    }
  }
  EXPECT_GT(cross, 10);
}

// The pixels of the link's row that are plainly green.
int GreenPixels(const RgbImage& shot) {
  int count = 0;
  for (uint32_t y = 456; y < 476; ++y) {
    for (uint32_t x = 0; x < 640; ++x) {
      const uint32_t pixel = shot.At(x, y);
      const uint32_t green = (pixel >> 8) & 0xFF;
      count += green > 160 && std::max(pixel >> 16, pixel & 0xFF) < 70;
    }
  }
  return count;
}

TEST_F(GameScreensHostThreaded, TheTitleShowsTheHostsLinkInTheHostsColour) {
  Run("wait 150\nshot own\nquit\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const RgbImage own = Shot("own");
  Run("wait 150\nshot host\nquit\n",
      " --param localURL=www.example.org --param localURLColor=#00ff00");
  ASSERT_EQ(run.status, 0) << run.output;
  const RgbImage host = Shot("host");
  EXPECT_EQ(GreenPixels(own), 0);
  EXPECT_GT(GreenPixels(host), 20);
  int changed = 0;
  for (uint32_t x = 0; x < 640; ++x) changed += own.At(x, 465) != host.At(x, 465);
  EXPECT_GT(changed, 0);
}

}  // namespace
