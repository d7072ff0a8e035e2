// A solitaire game of two players through the headless host, on the game library that
// starts it in place of the time-attack set-up and plans the throws: from the title
// screen the profile's player and a guest take turns by scripted clicks - a wrong answer
// hands the turn on, a right one lets the same player throw again, the guest wins a
// wedge into the second panel - until the first player wins the last wedge, plays the
// bonus round to its first miss and ends the game; the level end's continue shows the
// advertisement, whose OK leads to the title screen again. Each screen is checked on its
// screenshot: whose panel is lit, whom the status line names, which token moved, and that
// the die below the panels covers neither. The same script plays the game in a real
// window under Xvfb.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/host/GameHostFixture.h"
#include "tests/support/Shell.h"

namespace {

// Throws of 6 from the hub to the ends of two spokes, then of 1 onto the wedge spaces at
// their ends and beside one; the first player holds every wedge but the bottom one's.
const std::string kParameters =
    " --param players=2 --param rolls=6,6,1,1,1 --param wedges=1,2,3,4,5 --param bonusseed=5";

// The title's play button; then each throw (a click on the die), the space the library
// tells of and an answer: the first player misses at the bottom spoke's end; the guest
// answers right at the top spoke's end, throws again onto the wedge space above, wins it,
// throws again and misses beside it; the first player steps onto the bottom wedge space
// and wins the last wedge. The bonus round's start, three right answers and a miss; the
// level end's continue and the advertisement's OK.
const char kScript[] =
    "settle 4000\n"
    "wait 20000\n"
    "shot title0\n"
    "click 320 365\n"
    "wait 16000\n"
    "shot start\n"
    "click 570 300\n"
    "wait 4000\n"
    "click 250 302\n"
    "wait 4500\n"
    "shot asked1\n"
    "click 250 219\n"
    "wait 8000\n"
    "shot turn2\n"
    "click 570 300\n"
    "wait 4000\n"
    "click 250 93\n"
    "wait 4500\n"
    "shot asked2\n"
    "click 250 175\n"
    "wait 8000\n"
    "shot again2\n"
    "click 570 300\n"
    "wait 4000\n"
    "click 250 78\n"
    "wait 4500\n"
    "shot asked3\n"
    "click 250 219\n"
    "wait 4000\n"
    "shot flying3\n"
    "wait 8000\n"
    "shot won3\n"
    "click 570 300\n"
    "wait 4000\n"
    "click 277 79\n"
    "wait 4500\n"
    "click 250 219\n"
    "wait 8000\n"
    "shot turn3\n"
    "click 570 300\n"
    "wait 4000\n"
    "click 250 337\n"
    "wait 4500\n"
    "shot asked5\n"
    "click 250 219\n"
    "wait 4000\n"
    "shot flying5\n"
    "wait 8000\n"
    "shot intro\n"
    "click 250 243\n"
    "wait 4000\n"
    "shot bonus1\n"
    "click 250 219\n"
    "wait 9000\n"
    "shot bonus2\n"
    "click 250 219\n"
    "wait 9000\n"
    "click 250 175\n"
    "wait 9000\n"
    "click 250 263\n"
    "wait 15000\n"
    "shot levelend\n"
    "click 250 331\n"
    "wait 4000\n"
    "shot advert\n"
    "click 250 366\n"
    "wait 4000\n"
    "shot title\n"
    "quit\n";

const std::string kGameBackground =
    ORBQUIZ_BINARY_DIR "/media-stage/media/images/game_background.png";

// The panels' places in the column: the top edge of each one's turn highlight, and the
// token with its wedges.
constexpr uint32_t kHighlightTop[2] = {35, 145};
constexpr uint32_t kTokenTop[2] = {40, 150};

// Whether the panel's golden turn highlight is lit: its top edge is warm, red above blue,
// where the column's slot beneath is a cool blue.
bool Lit(const RgbImage& shot, int panel) {
  int64_t warmth = 0;
  const uint32_t top = kHighlightTop[panel];
  for (uint32_t y = top; y < top + 3; ++y) {
    for (uint32_t x = 530; x < 610; ++x) {
      const uint32_t pixel = shot.At(x, y);
      warmth += static_cast<int64_t>((pixel >> 16) & 0xFF) - static_cast<int64_t>(pixel & 0xFF);
    }
  }
  return warmth > 0;
}

// Whose turn the shot shows: `player`'s panel alone is lit.
void ExpectTurnOf(const RgbImage& shot, int player, const char* name) {
  EXPECT_EQ(Lit(shot, 0), player == 0) << name;
  EXPECT_EQ(Lit(shot, 1), player == 1) << name;
}

// The panel's token and wedges, for the wedge that lands there.
int TokenChanges(const RgbImage& a, const RgbImage& b, int panel) {
  return DifferentPixels(a, b, 544, kTokenTop[panel], 600, kTokenTop[panel] + 44);
}

class TwoPlayerSolitaireHostThreaded : public GameHostTest {
 protected:
  // The run's notifications and screenshots, whichever way the host ran the script.
  // `exactRound`: the bonus round's draws are checked too. In a real window they are not:
  // the frame that opens the round draws sparkles by its own length before the round
  // draws its categories, so on a busy machine the round may ask other questions.
  void CheckGame(bool exactRound);
};

TEST_F(TwoPlayerSolitaireHostThreaded, TwoPlayersTakeTurnsThroughTheBonusRoundToTheTitle) {
  RunGame(ORBQUIZ_SOLITAIRE_GAME_PLUGIN, kScript, kParameters);
  CheckGame(true);
}

TEST_F(TwoPlayerSolitaireHostThreaded, TheSameScriptPlaysTheGameInARealWindowUnderXvfb) {
  if (const std::string why = WhyNoWindow(); !why.empty()) GTEST_SKIP() << why;
  RunGameInWindow(ORBQUIZ_SOLITAIRE_GAME_PLUGIN, kScript, kParameters);
  CheckGame(false);
}

void TwoPlayerSolitaireHostThreaded::CheckGame(bool exactRound) {
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("startupFailed"), std::string::npos) << run.output;
  ASSERT_EQ(Told(run.output, "solitaire").size(), 1u) << run.output;

  // Each throw from the space of the player whose turn it is: the first player's from
  // the hub, the guest's from the hub, twice more from where the guest went, then the
  // first player's from where it was left.
  EXPECT_EQ(
      Told(run.output, "thrown"),
      (std::vector<std::vector<int>>{{1, 73, 6}, {2, 73, 6}, {3, 55, 1}, {4, 24, 1}, {5, 37, 1}}))
      << run.output;
  // Where the right answers stood; the script misses the first, the fourth and the last.
  std::vector<std::vector<int>> right = Told(run.output, "right");
  std::vector<std::vector<int>> expectedRight = {{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 1},
                                                 {6, 1}, {7, 1}, {8, 0}, {9, 1}};
  const std::vector<std::vector<int>> over = Told(run.output, "over");
  ASSERT_EQ(over.size(), 2u) << run.output;
  EXPECT_EQ(Told(run.output, "start"), (std::vector<std::vector<int>>{{250, 243}}));
  // The guest's results: a wedge won, a miss.
  EXPECT_EQ(over[1], (std::vector<int>{2, 1, 0, 3000}));
  if (exactRound) {
    EXPECT_EQ(Told(run.output, "bonus"), (std::vector<std::vector<int>>{{2, 3, 2, 4, 1}}));
    // The first player's results, with the bonus round's three in a chain.
    EXPECT_EQ(over[0], (std::vector<int>{4, 2, 0, 6500}));
  } else {
    EXPECT_EQ(Told(run.output, "bonus").size(), 1u) << run.output;
    // The game before the round.
    ASSERT_GE(right.size(), 5u) << run.output;
    right.resize(5);
    expectedRight.resize(5);
  }
  EXPECT_EQ(right, expectedRight) << run.output;

  const RgbImage title0 = Shot("title0");
  const RgbImage start = Shot("start");
  ASSERT_EQ(start.width, 640u);
  EXPECT_GT(DifferentPixels(title0, start, 0, 0, 640, 480), 200000);
  RgbImage background;
  ASSERT_TRUE(ReadPng(kGameBackground, &background));

  // The first player is to throw: its panel is lit, and the die stands below both
  // panels: the column is bare between the panels and between the second and the die.
  ExpectTurnOf(start, 0, "start");
  EXPECT_LT(DifferentPixels(start, background, 512, 139, 628, 143), 10);
  EXPECT_LT(DifferentPixels(start, background, 512, 249, 628, 255), 10);
  EXPECT_GT(DifferentPixels(start, background, 512, 264, 628, 352), 5000);
  const RgbImage asked1 = Shot("asked1");
  EXPECT_GT(MeanBrightness(asked1, 60, 90, 440, 140), MeanBrightness(start, 60, 90, 440, 140));

  // The miss hands the turn to the guest: the second panel lights, the status line names
  // the guest, the die is offered again below the panels, and the first player's token
  // stays on the space it reached.
  const RgbImage turn2 = Shot("turn2");
  ExpectTurnOf(turn2, 1, "turn2");
  EXPECT_LT(DifferentPixels(turn2, background, 512, 249, 628, 255), 10);
  const int newName = DifferentInk(start, turn2, 40, 424, 440, 446);
  EXPECT_GT(newName, 200);
  EXPECT_GT(DifferentPixels(start, turn2, 238, 290, 262, 314), 50);

  // The guest's question, its right answer and the second throw: the guest's panel stays
  // lit, and its token has left the hub for the top spoke's end.
  const RgbImage asked2 = Shot("asked2");
  EXPECT_GT(MeanBrightness(asked2, 60, 90, 440, 140), MeanBrightness(turn2, 60, 90, 440, 140));
  const RgbImage again2 = Shot("again2");
  ExpectTurnOf(again2, 1, "again2");
  EXPECT_GT(DifferentPixels(turn2, again2, 238, 81, 262, 105), 50);
  EXPECT_LT(DifferentPixels(turn2, again2, 238, 290, 262, 314), 20);
  EXPECT_LT(DifferentInk(turn2, again2, 40, 424, 440, 446) * 4, newName);
  // The die is shown in the column below the guest's panel and hidden while it answers.
  EXPECT_GT(DifferentPixels(again2, asked2, 512, 264, 628, 356), 5000);

  // The guest's wedge flies over the board into the second panel, the first's unchanged.
  const RgbImage asked3 = Shot("asked3");
  const RgbImage flying3 = Shot("flying3");
  const RgbImage won3 = Shot("won3");
  EXPECT_GT(DifferentPixels(flying3, won3, 150, 120, 350, 300), 300);
  EXPECT_GT(TokenChanges(asked3, won3, 1), 20);
  EXPECT_LT(TokenChanges(asked3, won3, 0), 20);
  ExpectTurnOf(won3, 1, "won3");

  // The guest's miss beside the wedge space hands the turn back to the first player.
  const RgbImage turn3 = Shot("turn3");
  ExpectTurnOf(turn3, 0, "turn3");
  EXPECT_LT(DifferentInk(start, turn3, 40, 424, 440, 446) * 4, newName);
  EXPECT_GT(DifferentInk(turn2, turn3, 40, 424, 440, 446), 200);

  // The first player's last wedge flies into the first panel and opens the bonus round
  // over the board; the first panel stays lit through it.
  const RgbImage asked5 = Shot("asked5");
  const RgbImage intro = Shot("intro");
  EXPECT_GT(TokenChanges(asked5, intro, 0), 20);
  EXPECT_LT(TokenChanges(asked5, intro, 1), 20);
  EXPECT_GT(DifferentPixels(Shot("flying5"), intro, 100, 60, 400, 300), 20000);
  ExpectTurnOf(intro, 0, "intro");
  const RgbImage bonus1 = Shot("bonus1");
  EXPECT_NE(intro.At(250, 200), bonus1.At(250, 200));
  // The next question's category in the header.
  if (exactRound) {
    EXPECT_GT(DifferentPixels(bonus1, Shot("bonus2"), 60, 30, 440, 80), 2000);
  }

  // The level end over the darkened board with its continue button; both panels and
  // the die have left the column, which shows the bare background again.
  const RgbImage end = Shot("levelend");
  EXPECT_LT(MeanBrightness(end, 20, 300, 100, 380) * 10,
            MeanBrightness(start, 20, 300, 100, 380) * 8);
  const uint32_t button = end.At(200, 331);
  EXPECT_GT((button >> 16) & 0xFF, 200u);
  EXPECT_GT((button >> 8) & 0xFF, 150u);
  EXPECT_LT(button & 0xFF, 120u);
  EXPECT_LT(DifferentPixels(end, background, 506, 8, 634, 392), 100);
  EXPECT_GT(DifferentPixels(start, background, 506, 8, 634, 392), 5000);

  // The continue shows the advertisement with its golden OK; the OK leads to the title
  // screen, the same as at the start.
  const RgbImage advert = Shot("advert");
  EXPECT_GT(DifferentPixels(end, advert, 0, 0, 500, 400), 100000);
  const uint32_t ok = advert.At(266, 364);
  EXPECT_TRUE((ok >> 16) > 0xC0 && (ok & 0xFF) < 0x80) << std::hex << ok;
  EXPECT_EQ(DifferentPixels(title0, Shot("title"), 0, 0, 640, 265), 0);
}

}  // namespace
