#include "tests/host/GameHostFixture.h"

#include <fstream>
#include <sstream>

#include "tests/support/Shell.h"

namespace {

std::string HostArguments(const TempDir& dir, const std::string& library, const std::string& text,
                          const std::string& parameters) {
  const std::string script = dir.File("input.txt");
  std::ofstream(script) << text;
  return "--script " + script + " --shots " + dir.Path() + parameters + " " + library;
}

}  // namespace

std::string GameHostTest::GameFolders() {
  const std::string run = ++runs_ == 1 ? "" : std::to_string(runs_);
  return "SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + dir.File("data" + run) +
         " XDG_CONFIG_HOME=" + dir.File("config" + run);
}

void GameHostTest::RunGame(const std::string& library, const std::string& text,
                           const std::string& parameters) {
  run = RunHost("--headless " + HostArguments(dir, library, text, parameters), GameFolders());
}

void GameHostTest::RunGameInWindow(const std::string& library, const std::string& text,
                                   const std::string& parameters) {
  // The X libraries keep caches until the process ends; they are not the host's leaks.
  run = RunHost(
      HostArguments(dir, library, text, parameters),
      GameFolders() + " ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x768x24'");
}

std::string GameHostTest::WhyNoWindow() {
  if (CommandOutput("command -v xvfb-run").empty()) return "xvfb-run is not installed";
#ifdef __SANITIZE_THREAD__
  return "the X and SDL libraries are not built for ThreadSanitizer";
#else
  return "";
#endif
}

RgbImage GameHostTest::Shot(const std::string& name) {
  RgbImage image;
  EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &image)) << name;
  return image;
}

std::vector<std::vector<int32_t>> Told(const std::string& output, const std::string& word) {
  std::vector<std::vector<int32_t>> lines;
  std::istringstream in(output);
  const std::string marker = "notification input " + word;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(marker);
    const size_t end = at + marker.size();
    // The word whole: "answer" is not the start of "answers".
    if (at == std::string::npos || (end < line.size() && line[end] != ' ')) continue;
    std::istringstream words(line.substr(end));
    std::vector<int32_t>& values = lines.emplace_back();
    for (int32_t value = 0; words >> value;) values.push_back(value);
  }
  return lines;
}

bool Contains(const std::vector<std::vector<int32_t>>& lines, const std::vector<int32_t>& line) {
  for (const std::vector<int32_t>& told : lines)
    if (told == line) return true;
  return false;
}

uint32_t Brightness(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
}

uint32_t MeanBrightness(const RgbImage& shot, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  uint64_t sum = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) sum += Brightness(shot.At(x, y));
  }
  return static_cast<uint32_t>(sum / ((x1 - x0) * (y1 - y0)));
}

int DifferentPixels(const RgbImage& a, const RgbImage& b, uint32_t x0, uint32_t y0, uint32_t x1,
                    uint32_t y1) {
  int count = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x) count += a.At(x, y) != b.At(x, y);
  }
  return count;
}

int DifferentInk(const RgbImage& a, const RgbImage& b, uint32_t x0, uint32_t y0, uint32_t x1,
                 uint32_t y1) {
  int count = 0;
  for (uint32_t y = y0; y < y1; ++y) {
    for (uint32_t x = x0; x < x1; ++x)
      count += (Brightness(a.At(x, y)) < 560) != (Brightness(b.At(x, y)) < 560);
  }
  return count;
}
