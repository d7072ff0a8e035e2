// The whole game, measured in the same run as the reference each goal names (the "ratio"
// counter, ours / reference, below 1 when ours is faster):
// - One game-screen frame drawn (the board, the tokens, the player panel and an open
//   question dialog, or the menu dialog, or the pause screen: the drawing pass of the
//   scene, every sprite), against one memcpy of a whole 640 x 480 32-bit frame. Goal: at
//   most 10.
// - Start-up, from the creation of the game to its first presented title-screen frame,
//   against libpng alone decoding the pictures of the "preloading" section from memory.
//   Goal: at most 1.5. "created_ms" is the part until the game is made and its thread
//   started; the rest is the first frame.
// - The resident memory of the process over several games in a row, each from the title
//   screen through a few turns and the dialogs back to the title: its peak (goal: under
//   100 MB) and its growth from one game to the next after the first, the slope over
//   the games (goal: none beyond the allocator's noise, 0.5 MB a game).
// The frames drawn are saved as benchmarks/game_frame*.png in the build folder.

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/game/GameRun.h"
#include "benchmarks/support/LibpngAlone.h"
#include "benchmarks/support/SideBySide.h"
#include "ui/RenderTask.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

constexpr size_t kFrameBytes = size_t{640} * 480 * 4;

GameFolders& Folders() {
  static GameFolders folders;
  return folders;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The scripts that open each frame case's dialog once the first turn has landed, and the
// dialog that must then be open. The landing of the first throw has asked its question,
// which stands open and unanswered (the hints are off).
struct FrameCase {
  std::string open;
  const char* dialog;
};
const FrameCase kFrameCases[] = {
    {"shot game_frame\n", "DIALOG_QUESTION_TIMEATTACK"},
    {"click 502 437\nwait 3000\nshot game_frame_pause\n", nullptr},
    {std::string(kOpenMenu) + "shot game_frame_menu\n", nullptr},
};

bool DialogOpen(const char* name) {
  SceneManager* manager = SceneManager::Instance();
  Scene* scene = manager != nullptr ? manager->GetCurrentScene() : nullptr;
  return scene != nullptr && Scene::IsDialogVisible(scene, name);
}

// Argument 0: the question dialog over the board, the tokens and the panel (saved as
// game_frame.png); 1: the pause screen, whose translucent layer covers most of the game
// area (game_frame_pause.png); 2: the menu dialog (game_frame_menu.png).
void BM_GameScreenFrame(benchmark::State& state) {
  Folders().Clear();
  GameRun game(true);
  const FrameCase& frame = kFrameCases[state.range(0)];
  if (!game.Start() || !game.Run(kToFirstTurn) || !game.Run(kHintsOff) || !game.Run(kTurn) ||
      !game.Run(frame.open)) {
    state.SkipWithError("the game did not reach its dialog");
    return;
  }
  if (frame.dialog != nullptr && !DialogOpen(frame.dialog)) {
    state.SkipWithError((std::string(frame.dialog) + " is not open").c_str());
    return;
  }
  RenderTask* task = game.CurrentRenderTask();
  if (task == nullptr) {
    state.SkipWithError("no current scene");
    return;
  }
  std::vector<uint8_t> source(kFrameBytes, 0x40);
  std::vector<uint8_t> copy(kFrameBytes);
  // The game thread waits between two frames meanwhile, so the pass has the scene to itself.
  auto ours = [&] { task->Update(16); };
  auto reference = [&] {
    std::memcpy(copy.data(), source.data(), kFrameBytes);
    benchmark::ClobberMemory();
  };
  side_by_side::Compare(state, ours, reference, 10.0, kFrameBytes);
  state.counters["frame_ms"] = state.counters["ours_ns"] / 1e6;
}
BENCHMARK(BM_GameScreenFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The PNG files of the "preloading" section, as the resource definitions name them.
std::vector<std::string> PreloadingPictures() {
  const std::string definitions =
      ReadWhole(std::string(ORBQUIZ_SOURCE_DIR) + "/media/properties/resources.xml");
  const size_t start = definitions.find("<Section name=\"preloading\">");
  const size_t end = definitions.find("</Section>", start);
  std::vector<std::string> files;
  if (start == std::string::npos || end == std::string::npos) return files;
  const std::string section = definitions.substr(start, end - start);
  const std::regex attribute("(?:file|mask)=\"([^\"]+\\.png)\"");
  for (std::sregex_iterator it(section.begin(), section.end(), attribute), last; it != last; ++it)
    files.push_back((*it)[1]);
  return files;
}

// The bytes of a picture of the game's media tree, as the build stages it.
std::string PictureBytes(const std::string& name) {
  for (const char* folder : {"/", "/media-stage/"}) {
    std::string bytes = ReadWhole(std::string(ORBQUIZ_BINARY_DIR) + folder + name);
    if (!bytes.empty()) return bytes;
  }
  return {};
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Creation to the first presented frame, the game on the real clock; the release after
// it is not counted. `created` is the part until the game was made and its thread
// started.
double SecondsToFirstFrame(bool* ok, double* created) {
  GameRun game(false);
  const Clock::time_point start = Clock::now();
  *ok = game.Start();
  *created = Seconds(start);
  while (*ok && game.FrameSerial() == 0 && Seconds(start) < 30) {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  const double seconds = Seconds(start);
  *ok = *ok && game.FrameSerial() != 0;
  return seconds;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  Folders();
  std::vector<std::string> pictures;
  for (const std::string& name : PreloadingPictures()) {
    pictures.push_back(PictureBytes(name));
    if (pictures.back().empty()) {
      state.SkipWithError(("cannot read " + name).c_str());
      return;
    }
  }
  auto reference = [&] {
    const Clock::time_point start = Clock::now();
    for (const std::string& bytes : pictures) libpng_alone::Decode(bytes);
    return Seconds(start);
  };
  std::vector<double> ratios;
  double oursTotal = 0;
  double createdTotal = 0;
  double referenceTotal = 0;
  for (auto _ : state) {
    bool ok = false;
    double created = 0;
    const double ours = SecondsToFirstFrame(&ok, &created);
    createdTotal += created;
    if (!ok) {
      state.SkipWithError("the game showed no frame");
      return;
    }
    const double alone = reference();
    state.SetIterationTime(ours);
    ratios.push_back(ours / alone);
    oursTotal += ours;
    referenceTotal += alone;
  }
  const auto rounds = static_cast<double>(state.iterations());
  state.counters["pictures"] = static_cast<double>(pictures.size());
  state.counters["ours_ms"] = oursTotal / rounds * 1e3;
  state.counters["created_ms"] = createdTotal / rounds * 1e3;
  state.counters["reference_ms"] = referenceTotal / rounds * 1e3;
  state.counters["ratio"] = side_by_side::Median(ratios);
  state.counters["goal"] = 1.5;
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

constexpr int kGames = 12;

// The least-squares slope of the values over their indices.
double Slope(const std::vector<double>& values) {
  const double count = static_cast<double>(values.size());
  double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const double x = static_cast<double>(i);
    sumX += x;
    sumY += values[i];
    sumXY += x * values[i];
    sumXX += x * x;
  }
  const double spread = count * sumXX - sumX * sumX;
  return spread > 0 ? (count * sumXY - sumX * sumY) / spread : 0;
}

void BM_ResidentMemoryOverGames(benchmark::State& state) {
  Folders();
  for (auto _ : state) {
    GameRun game(true);
    std::vector<double> resident;
    bool ok = game.Start() && game.Run(kToFirstTurn) && game.Run(kHintsOff);
    for (int played = 0; ok && played < kGames; ++played) {
      ok = (played == 0 || game.Run(kLaterGameStart)) && game.Run(kTurn) &&
           game.Run(kPauseAndResume) && game.Run(kTurn) && game.Run(kBackToTitle);
      resident.push_back(ResidentMegabytes());
    }
    if (!ok) {
      state.SkipWithError("a game did not run through");
      return;
    }
    // From the second game on (the first one loads what the game screen keeps), the
    // least-squares slope: a single reading moves by megabytes with the allocator's pools.
    const double growth = Slope(std::vector<double>(resident.begin() + 1, resident.end()));
    state.counters["games"] = kGames;
    // The kernel updates the peak lazily: it may lag the last reading.
    state.counters["peak_MB"] =
        std::max(PeakResidentMegabytes(), *std::max_element(resident.begin(), resident.end()));
    state.counters["peak_goal_MB"] = 100;
    state.counters["first_game_MB"] = resident.front();
    state.counters["last_game_MB"] = resident.back();
    state.counters["growth_per_game_MB"] = growth;
    state.counters["growth_goal_MB"] = 0.5;
  }
}
BENCHMARK(BM_ResidentMemoryOverGames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
