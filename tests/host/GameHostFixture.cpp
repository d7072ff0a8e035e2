#include "tests/host/GameHostFixture.h"

#include <fstream>

namespace {

std::string HostArguments(const TempDir& dir, const std::string& library, const std::string& text,
                          const std::string& parameters) {
  const std::string script = dir.File("input.txt");
  std::ofstream(script) << text;
  return "--script " + script + " --shots " + dir.Path() + parameters + " " + library;
}

std::string GameFolders(const TempDir& dir) {
  return "SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + dir.File("data") +
         " XDG_CONFIG_HOME=" + dir.File("config");
}

}  // namespace

void GameHostTest::RunGame(const std::string& library, const std::string& text,
                           const std::string& parameters) {
  run = RunHost("--headless " + HostArguments(dir, library, text, parameters), GameFolders(dir));
}

void GameHostTest::RunGameInWindow(const std::string& library, const std::string& text,
                                   const std::string& parameters) {
  // The X libraries keep caches until the process ends; they are not the host's leaks.
  run = RunHost(
      HostArguments(dir, library, text, parameters),
      GameFolders(dir) + " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x768x24'");
}

RgbImage GameHostTest::Shot(const std::string& name) {
  RgbImage image;
  EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &image)) << name;
  return image;
}
