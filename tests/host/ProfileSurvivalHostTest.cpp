// The player's profile and the settings through the host program running the game
// library headless, whenever the game ends: the window closed in the middle of a game,
// and the host process killed (SIGKILL) at any moment, in the middle of its saves too.
// Each next start continues from what was saved: the profile whose hints were switched
// off shows no welcome hint, no file is torn or set aside as damaged, and no temporary
// file of a killed save stays behind. ORBQUIZ_HOST_KILL_ROUNDS sets the number of kills.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/HostRun.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GameScripts.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kGame = ORBQUIZ_GAME_LIBRARY;

// A first game up to its first turn, the menu's hints switched off (the profile's
// hints), a roll, then the window closed in the middle of the game: its close, and the
// host's end that a second close brings.
const std::string kFirstGame = std::string(kToFirstTurn) + kHintsOff +
                               "click 570 240\n"
                               "wait 3000\n"
                               "close\n"
                               "wait 500\n"
                               "quit\n";

// A later start: a game begun, left through the menu's new game (which saves the
// players) back to the title, and the release (which saves both).
const std::string kSavingGame =
    std::string("settle 4000\nwait 8000\n") + kLaterGameStart + kBackToTitle + "quit\n";

// The next start, up to the first thing the game screen shows.
const char kNextStart[] =
    "settle 4000\n"
    "wait 8000\n"
    "click 320 365\n"
    "wait 3000\n"
    "shot entered\n"
    "quit\n";

uint32_t Red(uint32_t pixel) { return pixel >> 16; }
uint32_t Blue(uint32_t pixel) { return pixel & 0xFF; }

int Rounds() {
  const char* text = std::getenv("ORBQUIZ_HOST_KILL_ROUNDS");
  const int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 6;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProfileSurvivalHostTest : public ::testing::Test {
 protected:
  std::string Data() const { return dir.File("data"); }
  std::string Config() const { return dir.File("config"); }
  std::string Players() const { return Data() + "/Olvex/Games/Orbquiz/players"; }
  std::string PlayerList() const { return Players() + "/players.plrs.!"; }
  std::string Settings() const {
    return Config() + "/orbquiz/registry/software/olvex/games/orbquiz/values.reg";
  }
  std::string Environment() const {
    return "SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + Data() + " XDG_CONFIG_HOME=" + Config();
  }
  std::string Script(const std::string& name, const std::string& text) const {
    const std::string path = dir.File(name + ".txt");
    std::ofstream(path) << text;
    return path;
  }
  HostRun Run(const std::string& name, const std::string& text) {
    return RunHost(
        "--headless --script " + Script(name, text) + " --shots " + dir.Path() + " " + kGame,
        Environment());
  }

  // Starts the host on the script in a process of its own, its output in `log`.
  pid_t StartHost(const std::string& script, const std::string& log) const {
    const std::string data = Data();
    const std::string config = Config();
    const std::string shots = dir.Path();
    return StartChild([&] {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("XDG_DATA_HOME", data.c_str(), 1);
      setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      execl(ORBQUIZ_HOST_PROGRAM, ORBQUIZ_HOST_PROGRAM, "--headless", "--script", script.c_str(),
            "--shots", shots.c_str(), kGame.c_str(), static_cast<char*>(nullptr));
      return 127;
    });
  }

  // Names in the two folders that only a save in progress has: the temporary files a
  // save writes before its rename ("<file>.~<writer>...").
  std::vector<std::string> SaveTemporaries() const {
    std::vector<std::string> names;
    for (const std::string& folder : {Players(), fs::path(Settings()).parent_path().string()}) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".~") != std::string::npos) names.push_back(name);
      }
    }
    return names;
  }
  std::vector<std::string> DamagedFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Players(), error)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".damaged") != std::string::npos) names.push_back(name);
    }
    return names;
  }

  // On the next start the game screen opens on the time-attack set-up (its gold "hard"
  // button) when the profile's hints are off, and on the welcome hint's paper when the
  // profile was lost and the player is new again.
  void ExpectTheNextStartContinues(const std::string& when) {
    HostRun run = Run("next", kNextStart);
    ASSERT_EQ(run.status, 0) << when << "\n" << run.output;
    RgbImage entered;
    ASSERT_TRUE(ReadPng(dir.File("entered.png"), &entered)) << when;
    const uint32_t hard = entered.At(350, 232);
    EXPECT_TRUE(Red(hard) > 0xE0 && Blue(hard) < 0x80) << when << ": the welcome hint came back";
    EXPECT_EQ(DamagedFiles(), std::vector<std::string>{}) << when;
    EXPECT_EQ(SaveTemporaries(), std::vector<std::string>{}) << when;
    EXPECT_EQ(ReadWhole(Settings()), settings_) << when;
  }

  TempDir dir;
  std::string settings_;
};

TEST_F(ProfileSurvivalHostTest, TheWindowClosedMidGameKeepsTheProfileAndTheSettings) {
  HostRun first = Run("first", kFirstGame);
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_TRUE(fs::exists(PlayerList())) << first.output;
  settings_ = ReadWhole(Settings());
  ASSERT_NE(settings_, "") << "no settings were saved";
  ExpectTheNextStartContinues("after the window was closed");
  // And again after a start that the player left in the same way.
  ExpectTheNextStartContinues("after a second start");
}

TEST_F(ProfileSurvivalHostTest, AHostKilledAtAnyMomentLosesNothing) {
  HostRun first = Run("first", kFirstGame);
  ASSERT_EQ(first.status, 0) << first.output;
  settings_ = ReadWhole(Settings());
  ASSERT_NE(settings_, "");

  // How long a whole saving run takes here, to spread the kills over it.
  const std::string script = Script("saving", kSavingGame);
  const std::string log = dir.File("host.log");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(WaitForChild(StartHost(script, log)), 0) << ReadWhole(log);
  const auto length = std::chrono::steady_clock::now() - start;

  std::mt19937 random(35);
  const int rounds = Rounds();
  int duringSaves = 0;
  for (int round = 0; round < rounds; ++round) {
    const pid_t host = StartHost(script, log);
    ASSERT_GT(host, 0);
    // Half the rounds kill the host the moment a save's temporary file appears; the
    // others at a random moment of the run (start-up, play, the saves or the release).
    const bool atASave = round % 2 == 0;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              length * std::uniform_real_distribution<double>(0.05, 1.0)(random));
    for (;;) {
      int status = 0;
      if (waitpid(host, &status, WNOHANG) == host) break;  // it ended first
      const bool saving = atASave && !SaveTemporaries().empty();
      if (saving || (!atASave && std::chrono::steady_clock::now() >= deadline)) {
        duringSaves += saving;
        kill(host, SIGKILL);
        waitpid(host, &status, 0);
        break;
      }
      // A save lives for a few milliseconds (its flushes): watched without a pause.
      if (atASave) {
        std::this_thread::yield();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    ASSERT_EQ(DamagedFiles(), std::vector<std::string>{}) << "round " << round;
    ASSERT_TRUE(fs::exists(PlayerList())) << "round " << round;
  }
  ExpectTheNextStartContinues("after the kills");
  // The kills met saves in progress, not only the moments between them.
  EXPECT_GT(duringSaves, 0);
}

}  // namespace
