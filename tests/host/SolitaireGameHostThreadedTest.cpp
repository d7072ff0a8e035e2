// A solitaire game of one player through the headless host, on the game library that
// starts it in place of the time-attack set-up and plans the throws. Every step is the
// game screen's own, by scripted clicks: the hub without all wedges offers the category
// choice; a wedge missed shakes on the question box and goes; a wedge won flies to the
// player's panel; the hub with all wedges spins the category wheel; the right answer
// there ends the game on the solitaire level end with the game's real results.
// The same script plays the game in a real window under Xvfb.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/host/GameHostFixture.h"

namespace {

// The throws of the seven turns: to the spoke's end below the hub, back to the hub, down
// again, onto the wedge space at the bottom, along the ring to the next wedge space, onto
// the spoke beside it and up that spoke to the hub, where the player holds every wedge
// from the seventh turn on.
const std::string kParameters = " --param rolls=6,6,6,1,6,1,6 --param full=7";

// The title's play button; the die; the spaces and answers the library tells of.
const char kScript[] =
    "settle 4000\n"
    "wait 20000\n"
    "click 320 365\n"
    "wait 16000\n"
    "click 570 240\n"
    "wait 4000\n"
    "click 250 302\n"
    "wait 4500\n"
    "click 250 175\n"
    "wait 8000\n"
    "shot answered1\n"
    "click 570 240\n"
    "wait 4000\n"
    "click 250 178\n"
    "wait 4500\n"
    "shot category\n"
    "click 250 192\n"
    "wait 4500\n"
    "shot asked2\n"
    "click 250 175\n"
    "wait 8000\n"
    "click 570 240\n"
    "wait 4000\n"
    "click 250 302\n"
    "wait 4500\n"
    "click 250 175\n"
    "wait 8000\n"
    "click 570 240\n"
    "wait 4000\n"
    "click 250 337\n"
    "wait 4500\n"
    "shot asked4\n"
    "click 250 175\n"
    "wait 4500\n"
    "shot shaking\n"
    "wait 4000\n"
    "shot missed\n"
    "click 570 240\n"
    "wait 5000\n"
    "click 439 247\n"
    "wait 6000\n"
    "shot asked5\n"
    "click 250 175\n"
    "wait 4000\n"
    "shot wedgeflying\n"
    "wait 8000\n"
    "shot wedgewon\n"
    "click 570 240\n"
    "wait 5000\n"
    "click 402 234\n"
    "wait 6000\n"
    "click 250 175\n"
    "wait 8000\n"
    "click 570 240\n"
    "wait 5000\n"
    "shot tohub\n"
    "click 250 178\n"
    "wait 1500\n"
    "shot wheel1\n"
    "wait 1500\n"
    "shot wheel2\n"
    "wait 7000\n"
    "shot asked7\n"
    "click 250 175\n"
    "wait 14000\n"
    "shot levelend\n"
    "quit\n";

class SolitaireGameHostThreaded : public GameHostTest {
 protected:
  // The run's notifications and screenshots, whichever way the host ran the script.
  void CheckGame();
};

TEST_F(SolitaireGameHostThreaded, TheGameScreenPlaysHubWedgesWheelAndLevelEndByClicks) {
  RunGame(ORBQUIZ_SOLITAIRE_GAME_PLUGIN, kScript, kParameters);
  CheckGame();
}

TEST_F(SolitaireGameHostThreaded, TheSameScriptPlaysTheGameInARealWindowUnderXvfb) {
  if (const std::string why = WhyNoWindow(); !why.empty()) GTEST_SKIP() << why;
  RunGameInWindow(ORBQUIZ_SOLITAIRE_GAME_PLUGIN, kScript, kParameters);
  CheckGame();
}

void SolitaireGameHostThreaded::CheckGame() {
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(Told(run.output, "solitaire").size(), 1u) << run.output;

  // The planned throws, and the places the script clicks among those the game offers.
  const std::vector<std::vector<int>> thrown = Told(run.output, "thrown");
  const std::vector<std::vector<int>> plan = {{1, 73, 6}, {2, 37, 6}, {3, 73, 6}, {4, 37, 1},
                                              {5, 6, 6},  {6, 36, 1}, {7, 67, 6}};
  ASSERT_EQ(thrown, plan) << run.output;
  const std::vector<std::vector<int>> targets = Told(run.output, "target");
  for (const std::vector<int>& click : std::vector<std::vector<int>>{{1, 37, 250, 302},
                                                                     {2, 73, 250, 178},
                                                                     {3, 37, 250, 302},
                                                                     {4, 6, 250, 337},
                                                                     {5, 36, 439, 247},
                                                                     {6, 67, 402, 234},
                                                                     {7, 73, 250, 178}})
    EXPECT_TRUE(Contains(targets, click)) << click[0] << " " << click[1];
  EXPECT_TRUE(Contains(Told(run.output, "category"), {2, 250, 192}));
  // The script answers at the top but for the fourth question, missed on purpose.
  const std::vector<std::vector<int>> right = Told(run.output, "right");
  ASSERT_EQ(right.size(), 7u) << run.output;
  for (const std::vector<int>& question : right)
    EXPECT_EQ(question[1] == 0, question[0] != 4) << question[0];
  for (int q = 1; q <= 7; ++q)
    EXPECT_TRUE(Contains(Told(run.output, "answer"), {q, 0, 250, 175})) << q;
  // The wheel picked the category the hub's last question is of.
  ASSERT_EQ(Told(run.output, "wheel").size(), 1u) << run.output;
  // Six right, one wrong, no time-out, and the score the level end shows.
  EXPECT_EQ(Told(run.output, "over"), (std::vector<std::vector<int>>{{6, 1, 0, 11500}}));

  const RgbImage answered = Shot("answered1");
  ASSERT_EQ(answered.width, 640u);

  // The category choice stands over the board, its History button lit yellow.
  const RgbImage category = Shot("category");
  EXPECT_GT(DifferentPixels(answered, category, 100, 40, 400, 360), 60000);
  const uint32_t history = category.At(200, 192);
  EXPECT_GT((history >> 16) & 0xFF, 200u);
  EXPECT_LT(history & 0xFF, (history >> 16) & 0xFF);
  // The chosen category's question is asked.
  EXPECT_GT(DifferentPixels(category, Shot("asked2"), 60, 30, 440, 80), 2000);

  // The missed wedge shakes on the box, then goes with it; the panel's token keeps its
  // wedges.
  const RgbImage asked4 = Shot("asked4");
  const RgbImage shaking = Shot("shaking");
  const RgbImage missed = Shot("missed");
  EXPECT_GT(DifferentPixels(asked4, shaking, 380, 30, 440, 90), 300);
  EXPECT_LT(DifferentPixels(asked4, shaking, 60, 90, 440, 140), 100);
  EXPECT_GT(DifferentPixels(asked4, missed, 60, 90, 440, 140), 10000);
  EXPECT_LT(DifferentPixels(asked4, missed, 548, 40, 600, 84), 20);

  // The wedge won flies over the board, then into the panel's token.
  const RgbImage flying = Shot("wedgeflying");
  const RgbImage won = Shot("wedgewon");
  EXPECT_GT(DifferentPixels(flying, won, 150, 120, 350, 300), 300);
  EXPECT_GT(DifferentPixels(missed, won, 548, 40, 600, 84), 20);

  // The wheel darkens the board and lights its spaces in turn.
  const RgbImage toHub = Shot("tohub");
  const RgbImage wheel1 = Shot("wheel1");
  const RgbImage wheel2 = Shot("wheel2");
  EXPECT_LT(MeanBrightness(wheel1, 20, 60, 480, 380) * 10,
            MeanBrightness(toHub, 20, 60, 480, 380) * 8);
  EXPECT_GT(DifferentPixels(wheel1, wheel2, 20, 60, 480, 380), 500);
  EXPECT_GT(DifferentPixels(wheel2, Shot("asked7"), 60, 30, 440, 80), 2000);

  // The solitaire level end: its plate over the board and its continue button.
  const RgbImage end = Shot("levelend");
  EXPECT_GT(DifferentPixels(toHub, end, 100, 70, 400, 280), 50000);
  const uint32_t button = end.At(200, 331);
  EXPECT_GT((button >> 16) & 0xFF, 200u);
  EXPECT_GT((button >> 8) & 0xFF, 150u);
  EXPECT_LT(button & 0xFF, 120u);
}

}  // namespace
