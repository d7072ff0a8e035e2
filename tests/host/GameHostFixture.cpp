#include "tests/host/GameHostFixture.h"

#include <fstream>

void GameHostTest::RunGame(const std::string& library, const std::string& text,
                           const std::string& parameters) {
  const std::string script = dir.File("input.txt");
  std::ofstream(script) << text;
  run = RunHost(
      "--headless --script " + script + " --shots " + dir.Path() + parameters + " " + library,
      "SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + dir.File("data") +
          " XDG_CONFIG_HOME=" + dir.File("config"));
}

RgbImage GameHostTest::Shot(const std::string& name) {
  RgbImage image;
  EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &image)) << name;
  return image;
}
