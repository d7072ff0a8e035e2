#include "benchmarks/game/GameRun.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/GameExports.h"
#include "host/HeadlessRun.h"
#include "os/winmm/SteppedTime.h"
#include "ui/RenderTask.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

constexpr uint32_t kGameTimeStart = 0x00010000;

void Report(const std::string& what, const std::string& error) {
  std::fprintf(stderr, "game benchmark: %s: %s\n", what.c_str(), error.c_str());
}

double StatusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  }
  return 0;
}

}  // namespace

GameFolders::GameFolders() : old_(std::filesystem::current_path().string()) {
  char pattern[] = "/tmp/orbquiz-benchmark-XXXXXX";
  if (mkdtemp(pattern) != nullptr) data_ = pattern;
  setenv("XDG_DATA_HOME", (data_ + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (data_ + "/config").c_str(), 1);
  // No sound card is needed to measure the game.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::filesystem::current_path(ORBQUIZ_BINARY_DIR);
}

GameFolders::~GameFolders() {
  std::filesystem::current_path(old_);
  std::error_code ignored;
  if (!data_.empty()) std::filesystem::remove_all(data_, ignored);
}

void GameFolders::Clear() const {
  std::error_code ignored;
  if (data_.empty()) return;
  std::filesystem::remove_all(data_ + "/data", ignored);
  std::filesystem::remove_all(data_ + "/config", ignored);
}

GameRun::GameRun(bool stepped) : stepped_(stepped) {
  options_.headless = true;
  options_.shots = std::string(ORBQUIZ_BINARY_DIR) + "/benchmarks";
  library_.create = &CreateOlvexGame;
  library_.start = &StartOlvexGame;
  library_.release = &ReleaseOlvexGame;
  library_.process = &ProcessOlvexMsg;
  library_.notify = &ReceiveOlvexNotification;
}

GameRun::~GameRun() { Stop(); }

bool GameRun::Start() {
  if (stepped_) StartSteppedTime(kGameTimeStart);
  session_ = std::make_unique<GameSession>(options_, library_);
  std::string error;
  if (session_->Start(&error)) return true;
  Report("start", error);
  return false;
}

bool GameRun::Run(const std::string& script) {
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!ParseInputScript(script, &commands, &error)) {
    Report("script", error);
    return false;
  }
  HeadlessDriver driver(*session_);
  if (session_->RunScript(commands, driver, &error)) return true;
  Report("run", error);
  return false;
}

uint64_t GameRun::FrameSerial() {
  uint64_t serial = 0;
  session_->Frames().WithLast([&](const StoredFrame& frame) { serial = frame.serial; });
  return serial;
}

RenderTask* GameRun::CurrentRenderTask() const {
  SceneManager* manager = SceneManager::Instance();
  Scene* scene = manager != nullptr ? manager->GetCurrentScene() : nullptr;
  return scene != nullptr ? scene->GetRenderTask() : nullptr;
}

void GameRun::Stop() {
  if (!session_) return;
  // A frame thread waiting for the next limit must go on, or it could never stop.
  if (stepped_) StopSteppedTime();
  session_->Stop();
  session_.reset();
}

double ResidentMegabytes() { return StatusMegabytes("VmRSS"); }
double PeakResidentMegabytes() { return StatusMegabytes("VmHWM"); }

// The die, then the flag of a space the first roll reaches (the rolls are the same in
// every run of game time; a later turn's click that meets no flag leaves the token
// waiting for its choice).
const char kTurn[] =
    "click 570 240\n"
    "wait 4000\n"
    "click 330 226\n"
    "wait 4000\n";

const char kPauseAndResume[] =
    "click 502 437\n"
    "wait 3000\n"
    "click 250 200\n"
    "wait 2000\n";

const char kOpenMenu[] =
    "click 553 437\n"
    "wait 3000\n";
