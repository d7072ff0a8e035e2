// The game's helper dialogs through the host program running the game library headless:
// a tutorial hint shown and switched off, the menu with its help, sound and hints, the
// pause screen, and a new game through the advertisement back to the title.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/host/HostRun.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kGame = ORBQUIZ_GAME_LIBRARY;

// Window places of what the script clicks, as the game's definitions lay them out.
// The loading goes on in real time while the game's clock stands still, then ends
// behind the title well within the first wait.
constexpr char kScript[] = R"(settle 4000
wait 20000
click 320 365
wait 6000
shot hint
click 250 260
wait 3000
click 186 235
wait 6000
click 367 151
wait 2000
shot hint-closed
click 553 437
wait 3000
click 500 146
wait 2000
click 250 190
wait 3000
shot help
click 250 336
wait 2000
click 250 290
wait 2000
shot hints-off
click 250 90
wait 3000
shot playing
click 502 437
wait 3000
shot pause
click 250 200
wait 2000
shot resumed
click 553 437
wait 3000
click 250 140
wait 3000
click 181 231
wait 3500
shot advert
click 250 366
wait 3000
shot title
quit
)";

// The colours the pictures are drawn from, near enough.
bool Near(uint32_t colour, uint32_t expected, int tolerance = 24) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((colour >> shift) & 0xFF);
    const int b = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

constexpr uint32_t kCream = 0xFFF7E6;
constexpr uint32_t kAdvertGrey = 0x333333;

class GameDialogsHostThreaded : public ::testing::Test {
 protected:
  RgbImage Shot(const std::string& name) {
    RgbImage image;
    EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &image)) << name;
    return image;
  }
  TempDir dir;
};

}  // namespace

TEST_F(GameDialogsHostThreaded, AHintTheMenuThePauseAndANewGameThroughTheAdvertisement) {
  const std::string script = dir.File("input.txt");
  std::ofstream(script) << kScript;
  // The profile and settings stay in the test's folder.
  const std::string home =
      "XDG_DATA_HOME=" + dir.File("data") + " XDG_CONFIG_HOME=" + dir.File("config");
  HostRun run =
      RunHost("--headless --script " + script + " --shots " + dir.Path() + " " + kGame, home);
  ASSERT_EQ(run.status, 0) << run.output;

  // The welcome hint's paper in the middle of the game area, gone after its OK.
  EXPECT_TRUE(Near(Shot("hint").At(140, 240), kCream));
  EXPECT_FALSE(Near(Shot("hint-closed").At(140, 240), kCream));
  // The help's page picture (deep blue) with the paper around it.
  const RgbImage help = Shot("help");
  EXPECT_TRUE(Near(help.At(75, 200), kCream));
  EXPECT_FALSE(Near(help.At(140, 200), kCream));
  // The pause screen's gold badge, gone once a click played on.
  EXPECT_TRUE(Near(Shot("pause").At(215, 195), 0xFFC23D, 60));
  EXPECT_EQ(Shot("resumed").At(215, 195), Shot("playing").At(215, 195));
  // The advertisement's dark ground over the game area, then the title again.
  EXPECT_TRUE(Near(Shot("advert").At(20, 380), kAdvertGrey, 4));
  EXPECT_FALSE(Near(Shot("title").At(20, 380), kAdvertGrey, 4));
  EXPECT_EQ(run.output.find("startupFailed"), std::string::npos) << run.output;
}
