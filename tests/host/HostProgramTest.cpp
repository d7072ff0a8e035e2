#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/host/HostRun.h"
#include "tests/support/Shell.h"
#include "tests/support/TempDir.h"

namespace {

const std::string kPlugin = ORBQUIZ_TEST_PLUGIN;

// The host program runs its own thread and the game's: the suite runs under
// ThreadSanitizer too.
class HostProgramThreaded : public ::testing::Test {
 protected:
  std::string Script(const std::string& text) {
    std::string path = dir.File("input.txt");
    std::ofstream(path) << text;
    return path;
  }
  HostRun Headless(const std::string& script, const std::string& more = "") {
    return RunHost("--headless --script " + Script(script) + " --shots " + dir.Path() + " " + more +
                   " " + kPlugin);
  }
  RgbImage Shot(const std::string& name) {
    RgbImage image;
    EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &image)) << name;
    return image;
  }
  TempDir dir;
};

const char kPlayScript[] =
    "# the pattern, then a click and a typed character\n"
    "wait 100\n"
    "shot before\n"
    "click 200 150\n"
    "type A\n"
    "wait 50\n"
    "shot after\n"
    "quit\n";

}  // namespace

TEST_F(HostProgramThreaded, HelpNamesTheOptionsAndTheScriptCommands) {
  HostRun run = RunHost("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* word : {"--headless", "--script", "--shots", "--param", "wait MS", "click X Y",
                           "shot NAME", "type TEXT", "quit"}) {
    EXPECT_NE(run.output.find(word), std::string::npos) << word;
  }
}

TEST_F(HostProgramThreaded, BadCommandLinesAndLibrariesFailWithAClearMessage) {
  HostRun unknown = RunHost("--fast " + kPlugin);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.output.find("unknown option --fast"), std::string::npos);
  HostRun missing = RunHost("--headless --script " + Script("quit\n") + " " + dir.File("none.so"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("cannot load the game library"), std::string::npos);
  std::string noExports = ORBQUIZ_BINARY_DIR "/os/winmm/libos_winmm.so";
  HostRun wrong = RunHost("--headless --script " + Script("quit\n") + " " + noExports);
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.output.find("has no export CreateOlvexGame"), std::string::npos);
  HostRun badScript = Headless("wait 10\nclick here\n");
  EXPECT_EQ(badScript.status, 2);
  EXPECT_NE(badScript.output.find("script line 2"), std::string::npos);
  HostRun badParam = RunHost("--param novalue " + kPlugin);
  EXPECT_EQ(badParam.status, 2);
}

TEST_F(HostProgramThreaded, HeadlessRunsShowThePatternAndEchoTheInput) {
  HostRun run = Headless(kPlayScript, "--param pattern=20a040 --param echo=off");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("notification param pattern=20a040 echo=off"), std::string::npos);
  EXPECT_NE(run.output.find("notification input click 200 150"), std::string::npos);
  EXPECT_NE(run.output.find("notification input char 65"), std::string::npos);
  RgbImage before = Shot("before");
  ASSERT_EQ(before.width, 640u);
  ASSERT_EQ(before.height, 480u);
  EXPECT_EQ(before.At(200, 150), 0x20A040u);
  EXPECT_EQ(before.At(0, 0), 0x20A040u);
  RgbImage after = Shot("after");
  EXPECT_EQ(after.At(200, 150), 0xFF0000u);
  EXPECT_EQ(after.At(215, 150), 0x20A040u);
  EXPECT_EQ(after.At(5, 5), 0x414141u);
  EXPECT_EQ(after.At(639, 479), 0x20A040u);
}

TEST_F(HostProgramThreaded, HeadlessRunsAreTheSameEveryTime) {
  ASSERT_EQ(Headless(kPlayScript).status, 0);
  std::string first = CommandOutput("cat " + dir.File("after.png") + " | md5sum");
  ASSERT_EQ(Headless(kPlayScript).status, 0);
  EXPECT_EQ(CommandOutput("cat " + dir.File("after.png") + " | md5sum"), first);
}

TEST_F(HostProgramThreaded, A16BitDesktopGives565FramesAndA24BitOneNoGame) {
  HostRun run = Headless("wait 40\nshot narrow\n", "--desktop-depth 16 --param pattern=ff8000");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Shot("narrow").At(10, 400), 0xFF8200u);  // 5-6-5 widened again
  HostRun refused = Headless("wait 40\n", "--desktop-depth 24");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("the game did not start"), std::string::npos);
}

TEST_F(HostProgramThreaded, ClosingTheWindowEndsTheGameAndTheRun) {
  HostRun run = Headless("wait 50\nclose\nwait 50\nshot never\n");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("notification gameEnded"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("never.png")));
}

TEST_F(HostProgramThreaded, AShotBeforeAnyFrameIsAnError) {
  HostRun run = Headless("shot early\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("no frame has been shown yet"), std::string::npos);
}

TEST_F(HostProgramThreaded, ARealWindowShowsTheFramesUnderXvfb) {
  if (CommandOutput("command -v xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
#ifdef __SANITIZE_THREAD__
  GTEST_SKIP() << "the X and SDL libraries are not built for ThreadSanitizer";
#endif
  std::string script = Script("wait 700\nclick 320 240\nwait 300\nshot window\nquit\n");
  // The X libraries keep caches until the process ends; they are not the host's leaks.
  HostRun run = RunHost(
      "--script " + script + " --shots " + dir.Path() + " --param pattern=c03060 " + kPlugin,
      "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x768x24'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("notification input click 320 240"), std::string::npos);
  RgbImage window = Shot("window");
  ASSERT_EQ(window.width, 640u);
  ASSERT_EQ(window.height, 480u);
  EXPECT_EQ(window.At(100, 100), 0xC03060u);
  EXPECT_EQ(window.At(320, 240), 0xFF0000u);
}
