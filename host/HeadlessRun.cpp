#include "host/HeadlessRun.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "os/winmm/SteppedTime.h"

namespace {

// Game time starts here, an arbitrary point of the clock.
constexpr uint32_t kGameTimeStart = 0x00010000;
// How long in real time a frame thread may take to reach the next limit: generous, as
// a sanitizer build on a loaded machine runs a heavy frame (a scene switch) slowly.
constexpr uint32_t kFrameTimeout = 60000;

}  // namespace

bool HeadlessDriver::Wait(int32_t milliseconds, std::string* error) {
  if (AdvanceSteppedTime(static_cast<uint32_t>(milliseconds), kFrameTimeout)) return true;
  if (session_.ShouldQuit()) return true;
  *error = "the game runs no frames";
  return false;
}

bool HeadlessDriver::Settle(int32_t milliseconds, std::string*) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  return true;
}

bool HeadlessDriver::Shot(const std::string& path, std::string* error) {
  return WriteFramePng(session_.Frames().Last(), path, error);
}

int RunHeadless(const HostOptions& options, PluginLibrary& library) {
  std::vector<ScriptCommand> commands;
  std::string error;
  if (!ReadInputScript(options.script, &commands, &error)) {
    std::fprintf(stderr, "orbquiz-host: %s\n", error.c_str());
    return 2;
  }
  StartSteppedTime(kGameTimeStart);
  GameSession session(options, library);
  bool ok = session.Start(&error);
  if (ok) {
    HeadlessDriver driver(session);
    ok = session.RunScript(commands, driver, &error);
  }
  // A frame thread waiting for the next limit must go on, or it could never stop.
  StopSteppedTime();
  session.Stop();
  if (!ok) {
    std::fprintf(stderr, "orbquiz-host: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
