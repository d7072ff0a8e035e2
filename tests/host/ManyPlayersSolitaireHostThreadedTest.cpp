// Solitaire games of three and four players through the headless host, on the game
// library that starts them in place of the time-attack set-up: the game screen's column
// holds every player's short panel and the die one below the other, each on its own rows,
// and the die's throw happens there, clear of the panels.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/host/GameHostFixture.h"

namespace {

// The title's play button, the game screen with the first player to throw, a click on
// the die and the paths it shows.
const char kScript[] =
    "settle 4000\n"
    "wait 20000\n"
    "click 320 365\n"
    "wait 16000\n"
    "shot start\n"
    "click 570 300\n"
    "wait 4000\n"
    "shot thrown\n"
    "quit\n";

const std::string kGameBackground =
    ORBQUIZ_BINARY_DIR "/media-stage/media/images/game_background.png";

// The column inside its frame, and its rows from y 8 to 392.
constexpr uint32_t kLeft = 508;
constexpr uint32_t kRight = 632;
constexpr uint32_t kColumnTop = 8;
constexpr uint32_t kColumnBottom = 392;
// Where the game screen puts three or four players' short panels: the first's top, the
// pitch, the rows of one with its highlight relative to its top, and the die's plate.
constexpr uint32_t kFirstPanel = 16;
constexpr uint32_t kPitch = 60;
constexpr uint32_t kPanelAbove = 5;
constexpr uint32_t kPanelBelow = 47;
constexpr uint32_t kDieTop = 256;
constexpr uint32_t kDieHeight = 104;

class ManyPlayersSolitaireHostThreaded : public GameHostTest,
                                         public ::testing::WithParamInterface<int32_t> {};

TEST_P(ManyPlayersSolitaireHostThreaded, ThePanelsAndTheDieStandApartInTheColumn) {
  const int32_t players = GetParam();
  RunGame(ORBQUIZ_SOLITAIRE_GAME_PLUGIN, kScript,
          " --param players=" + std::to_string(players) + " --param rolls=6");
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(Told(run.output, "solitaire").size(), 1u) << run.output;
  EXPECT_EQ(Told(run.output, "thrown").size(), 1u) << run.output;
  RgbImage background;
  ASSERT_TRUE(ReadPng(kGameBackground, &background));
  const RgbImage start = Shot("start");
  ASSERT_EQ(start.width, 640u);

  // Every panel shows its token and its statistics on its own rows; the column is bare
  // from each panel to the next, from the last to the die, and below the die.
  uint32_t bare = kColumnTop + 2;
  for (int32_t i = 0; i < players; ++i) {
    const uint32_t top = kFirstPanel + static_cast<uint32_t>(i) * kPitch - kPanelAbove;
    const uint32_t bottom = kFirstPanel + static_cast<uint32_t>(i) * kPitch + kPanelBelow;
    EXPECT_LT(DifferentPixels(start, background, kLeft, bare, kRight, top), 10) << i;
    EXPECT_GT(DifferentPixels(start, background, kLeft, top + 6, kRight, bottom - 6), 600) << i;
    bare = bottom;
  }
  const uint32_t dieBottom = kDieTop + kDieHeight;
  EXPECT_LT(DifferentPixels(start, background, kLeft, bare, kRight, kDieTop), 10);
  EXPECT_GT(DifferentPixels(start, background, kLeft, kDieTop + 8, kRight, dieBottom - 8), 5000);
  EXPECT_LT(DifferentPixels(start, background, kLeft, dieBottom, kRight, kColumnBottom - 2), 10);

  // The throw plays on the die's rows only: the panels above stay as they were but for
  // the first one's pulsing highlight.
  const RgbImage thrown = Shot("thrown");
  EXPECT_EQ(DifferentPixels(start, thrown, kLeft, kFirstPanel + kPitch - kPanelAbove, kRight, bare),
            0);
  EXPECT_GT(DifferentPixels(start, thrown, kLeft, kDieTop, kRight, dieBottom), 500);
}

INSTANTIATE_TEST_SUITE_P(ThreeAndFour, ManyPlayersSolitaireHostThreaded, ::testing::Values(3, 4));

}  // namespace
