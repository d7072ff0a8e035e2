// A time-attack game through the headless host, played by scripted clicks on the game
// seeded for the script: the set-up, the die under the pause screen, the throw, the
// flags of the reachable spaces and the walk, right, wrong and timed-out answers, a won
// wedge's flight, the level end once the last heart has gone, with the status line
// following each stage, and after its continue the advertisement and the title screen
// again; each stage is checked on its screenshot. The same script plays the same game in
// a real window under Xvfb: its waits leave each dialog time to come in on the real clock,
// and the questions are answered well within their time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/GameHostFixture.h"

namespace {

const std::string kGame = ORBQUIZ_SEEDED_GAME_PLUGIN;
// Seed 7, and the last three throws planned as seed 7 throws them headless: in a real
// window the won wedge's sparkles draw from the generator as the real clock runs, which
// would move those throws elsewhere.
const std::string kParameters = " --param seed=7 --param rolls=0,0,0,0,5,5,4";

// The welcome hint's OK, the time-attack set-up's normal button, the OK of the first
// turn's hint, the pause button and a click on the pause screen; the die (any click
// throws it while the player is to roll), the OK of the destination hint and, for seed
// 7's first throw, the flag of the space below the hub; the OK of the question's hint and
// the question's right answer, on top; then the second throw, the flag of the sport
// space below the ring's bottom, a wrong answer and the OK of the lost life's hint; then
// the third throw, the flag of a spoke's space and a question left to time out; then the
// fourth throw, the flag of the wedge space at the bottom and that question's right
// answer; then three throws whose questions time out, each after a flag of a spoke's
// space, until the last heart has gone; then the level end's continue, which shows the
// advertisement (the host parameters leave it on), and the advertisement's OK.
const char kScript[] =
    "wait 150\n"
    "settle 12000\n"
    "wait 3000\n"
    "click 320 200\n"
    "wait 3500\n"
    "click 250 260\n"
    "wait 3000\n"
    "click 186 235\n"
    "wait 7000\n"
    "click 367 151\n"
    "wait 2500\n"
    "shot playing\n"
    "click 502 438\n"
    "wait 1500\n"
    "shot pause\n"
    "click 250 237\n"
    "wait 1500\n"
    "shot resumed\n"
    "click 570 240\n"
    "wait 3500\n"
    "click 385 270\n"
    "wait 4000\n"
    "shot targets\n"
    "click 250 290\n"
    "wait 3000\n"
    "shot landed\n"
    "wait 1500\n"
    "click 250 265\n"
    "wait 3000\n"
    "shot asked\n"
    "click 250 174\n"
    "wait 10000\n"
    "shot answered\n"
    "click 570 240\n"
    "wait 5500\n"
    "shot targets2\n"
    "click 307 358\n"
    "wait 5500\n"
    "shot asked2\n"
    "click 250 306\n"
    "wait 10600\n"
    "click 250 278\n"
    "wait 3000\n"
    "shot nextturn\n"
    "click 570 240\n"
    "wait 5500\n"
    "click 237 242\n"
    "wait 5500\n"
    "shot asked3\n"
    "wait 18000\n"
    "shot timedout\n"
    "click 570 240\n"
    "wait 5500\n"
    "click 250 360\n"
    "wait 5500\n"
    "shot asked4\n"
    "click 250 306\n"
    "wait 4000\n"
    "shot wedgeflying\n"
    "wait 8000\n"
    "shot wedgewon\n"
    "click 570 240\n"
    "wait 5500\n"
    "click 250 207\n"
    "wait 23500\n"
    "click 570 240\n"
    "wait 5500\n"
    "click 147 187\n"
    "wait 23500\n"
    "click 570 240\n"
    "wait 5500\n"
    "click 262 240\n"
    "wait 29000\n"
    "shot levelend\n"
    "click 250 331\n"
    "wait 4000\n"
    "shot advert\n"
    "click 250 366\n"
    "wait 4000\n"
    "shot title\n"
    "quit\n";

// The title picture is shown untouched above the title screen's texts, bar and button.
constexpr uint32_t kTitleBandTop = 265;
const std::string kTitlePicture =
    ORBQUIZ_BINARY_DIR "/media-stage/media/images/title_background.png";

// The pixels above the title screen's band that differ from the title picture by more than
// 1 in a channel; -1 when the sizes differ.
int DifferencesFromTitle(const RgbImage& shot) {
  RgbImage title;
  if (!ReadPng(kTitlePicture, &title) || shot.width != title.width || shot.height != title.height)
    return -1;
  int count = 0;
  const size_t end = static_cast<size_t>(kTitleBandTop) * shot.width * 3;
  for (size_t i = 0; i < end; ++i) count += std::abs(shot.rgb[i] - title.rgb[i]) > 1;
  return count;
}

class TimeAttackGameHostThreaded : public GameHostTest {
 protected:
  void CheckTheGame();
};

TEST_F(TimeAttackGameHostThreaded, AGameIsPlayedByClicksFromTheSetUpToTheLevelEndAndTheTitle) {
  RunGame(kGame, kScript, kParameters);
  CheckTheGame();
}

TEST_F(TimeAttackGameHostThreaded, TheSameScriptPlaysTheGameInARealWindowUnderXvfb) {
  if (const std::string why = WhyNoWindow(); !why.empty()) GTEST_SKIP() << why;
  RunGameInWindow(kGame, kScript, kParameters);
  CheckTheGame();
}

void TimeAttackGameHostThreaded::CheckTheGame() {
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("startupFailed"), std::string::npos) << run.output;
  // Turn, space and throw: every turn the script plays is the one it was written for.
  EXPECT_EQ(Told(run.output, "thrown"),
            (std::vector<std::vector<int32_t>>{
                {1, 73, 4}, {2, 39, 4}, {3, 5, 4}, {4, 39, 3}, {5, 6, 5}, {6, 41, 5}, {7, 46, 4}}))
      << run.output;
  const RgbImage playing = Shot("playing");
  const RgbImage pause = Shot("pause");
  const RgbImage resumed = Shot("resumed");
  const RgbImage targets = Shot("targets");
  ASSERT_EQ(playing.width, 640u);

  // The die's plate beside the game area darkens with the game under the pause screen
  // and comes back with it.
  const uint32_t diePlaying = MeanBrightness(playing, 512, 206, 628, 296);
  const uint32_t diePaused = MeanBrightness(pause, 512, 206, 628, 296);
  EXPECT_LT(diePaused * 10, diePlaying * 8) << diePaused << " " << diePlaying;
  EXPECT_LT(MeanBrightness(pause, 20, 250, 120, 350), MeanBrightness(playing, 20, 250, 120, 350));
  const uint32_t dieResumed = MeanBrightness(resumed, 512, 206, 628, 296);
  EXPECT_GT(dieResumed * 10, diePlaying * 9) << dieResumed << " " << diePlaying;

  // The status line asks for the throw, then for the destination.
  const int sameText = DifferentInk(playing, resumed, 40, 424, 440, 446);
  const int newText = DifferentInk(playing, targets, 40, 424, 440, 446);
  EXPECT_GT(newText, 200);
  EXPECT_LT(sameText * 4, newText) << sameText << " " << newText;

  // The thrown die chose the destinations: their flags stand on the spokes.
  EXPECT_GT(DifferentPixels(resumed, targets, 238, 278, 262, 302), 100);

  // The walk ends the turn's choice: the landing's hint or question covers the board.
  EXPECT_GT(DifferentPixels(targets, Shot("landed"), 150, 150, 350, 250), 1000);

  // The question: its box over the board and the status line asking for the answer.
  const RgbImage asked = Shot("asked");
  EXPECT_GT(MeanBrightness(asked, 60, 90, 440, 140), MeanBrightness(targets, 60, 90, 440, 140));
  EXPECT_GT(DifferentInk(targets, asked, 40, 424, 440, 446), 200);

  // Answered right: the box has gone, the panel counts the score, the die is offered
  // again and the status line asks for the throw as at the start.
  const RgbImage answered = Shot("answered");
  EXPECT_LT(DifferentPixels(answered, resumed, 60, 90, 440, 140), 2000);
  EXPECT_GT(DifferentInk(targets, answered, 520, 100, 620, 116), 20);
  EXPECT_GT(MeanBrightness(answered, 512, 206, 628, 296) * 10, diePlaying * 9);
  EXPECT_LT(DifferentInk(playing, answered, 40, 424, 440, 446) * 4, newText);

  // The second turn: a wrong answer costs a heart, and the next turn offers the die.
  const RgbImage asked2 = Shot("asked2");
  EXPECT_GT(MeanBrightness(asked2, 60, 90, 440, 140), MeanBrightness(targets, 60, 90, 440, 140));
  const RgbImage next = Shot("nextturn");
  EXPECT_GT(DifferentPixels(answered, next, 536, 80, 612, 100), 20);
  EXPECT_GT(MeanBrightness(next, 512, 206, 628, 296) * 10, diePlaying * 9);
  EXPECT_LT(DifferentInk(playing, next, 40, 424, 440, 446) * 4, newText);

  // The third turn: the question left unanswered times out and costs another heart.
  const RgbImage asked3 = Shot("asked3");
  EXPECT_GT(MeanBrightness(asked3, 60, 90, 440, 140), MeanBrightness(targets, 60, 90, 440, 140));
  const RgbImage timedOut = Shot("timedout");
  EXPECT_GT(DifferentPixels(next, timedOut, 536, 80, 612, 100), 20);
  EXPECT_LT(DifferentPixels(timedOut, resumed, 60, 90, 440, 140), 2000);
  EXPECT_GT(MeanBrightness(timedOut, 512, 206, 628, 296) * 10, diePlaying * 9);

  // The fourth turn wins the wedge at stake: it flies over the board while the game
  // waits (the buttons are off), then lands in the player's token and panel, the score
  // rises, and the die is offered again.
  const RgbImage flying = Shot("wedgeflying");
  const RgbImage won = Shot("wedgewon");
  EXPECT_GT(DifferentPixels(flying, won, 280, 190, 345, 260), 300);
  EXPECT_GT(DifferentPixels(flying, won, 484, 420, 520, 456), 50);
  EXPECT_GT(DifferentPixels(timedOut, won, 548, 40, 600, 84), 20);
  EXPECT_GT(DifferentPixels(timedOut, won, 520, 100, 620, 116), 20);
  EXPECT_GT(MeanBrightness(won, 512, 206, 628, 296) * 10, diePlaying * 9);

  // The last heart gone, the game ends: the panel and the die have gone from the column,
  // the level end stands over the darkened board with its continue button, the status
  // line says so, and the profile has been written.
  const RgbImage end = Shot("levelend");
  EXPECT_GT(DifferentPixels(won, end, 548, 40, 600, 84), 500);
  EXPECT_LT(MeanBrightness(end, 512, 206, 628, 296) * 10, diePlaying * 8);
  const uint32_t button = end.At(250, 331);
  EXPECT_TRUE((button >> 16) > 0xE0 && (button & 0xFF) < 0x80) << std::hex << button;
  EXPECT_GT(DifferentInk(playing, end, 40, 424, 440, 446), 200);
  const std::string profile = dir.File("data") + "/Olvex/Games/Orbquiz/players/players.plrs.!";
  std::ifstream saved(profile, std::ios::binary | std::ios::ate);
  EXPECT_TRUE(saved.good()) << profile;
  EXPECT_GT(static_cast<int64_t>(saved.tellg()), 0);

  // The continue shows the advertisement over the whole game area, its own plain dark
  // backdrop with the golden OK below; the OK leads to the title screen again.
  const RgbImage advert = Shot("advert");
  EXPECT_GT(DifferentPixels(end, advert, 0, 0, 500, 400), 100000);
  const uint32_t backdrop = advert.At(2, 2);
  EXPECT_LT(Brightness(backdrop), 200u) << std::hex << backdrop;
  int offBackdrop = 0;
  for (uint32_t y = 0; y < 20; ++y) {
    for (uint32_t x = 0; x < 500; ++x) offBackdrop += advert.At(x, y) != backdrop;
  }
  EXPECT_EQ(offBackdrop, 0);
  const uint32_t ok = advert.At(266, 364);
  EXPECT_TRUE((ok >> 16) > 0xC0 && (ok & 0xFF) < 0x80) << std::hex << ok;
  EXPECT_EQ(DifferencesFromTitle(Shot("title")), 0);
}

}  // namespace
