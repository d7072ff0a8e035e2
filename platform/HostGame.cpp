/*
 * Runs the game on a thread of its own inside a host program and reads the game's parameters from
 * that host. Init only stores the host's values; StartThread then launches ThreadMain, whose loop
 * handles window messages and runs a frame whenever the queue is empty. The host's thread and the
 * game thread share atomic flags: running_ and quitRequested_ steer the loop, and stopped_ reports
 * its end. StopThread must run before the object goes away, because the thread works on it through
 * a bare pointer.
 */
#include "platform/HostGame.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "os/kernel32/Thread.h"
#include "os/kernel32/ThreadId.h"
#include "os/user32/MessageQueue.h"
#include "platform/GameWindow.h"
#include "platform/PluginWindow.h"

HostGame::~HostGame() { StopThread(); }

bool HostGame::Init(HostInterface* host, HWND hostWindow, const std::string& name, int32_t width,
                    int32_t height) {
  host_ = host;
  hostWindow_ = hostWindow;
  name_ = name;
  width_ = width;
  height_ = height;
  return true;
}

uint32_t HostGame::ThreadMain(void* game) {
  auto* self = static_cast<HostGame*>(game);
  // An exception that left the thread function would end the whole process, the host included. The
  // flags are stored again below because an exception skips the end of RunMainLoop.
  try {
    self->RunMainLoop();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "the game thread stopped on an error: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "the game thread stopped on an unknown error\n");
  }
  self->running_.store(false);
  self->stopped_.store(true);
  return 0;
}

void HostGame::RunMainLoop() {
  // Running and stopped were set by StartThread: a release that came first has already
  // cleared running, and the loop must not set it again.
  gameThreadId_.store(GetCurrentThreadId());
  if (GameWindow* window = TheGameWindow()) {
    if (auto* plugin = ObjectCast<PluginWindow>(window)) plugin->SetRenderingEnabled(true);
    window->SetCursorShape(2);
  }
  MSG message;
  while (running_.load() && !quitRequested_.load()) {
    // Sees the message fetched by the previous pass, so a WM_QUIT is dispatched first and ends the
    // loop here before another frame.
    if (message.message == WM_QUIT) break;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else {
      Frame();
    }
  }
  running_.store(false);
  stopped_.store(true);
}

bool HostGame::StartThread() {
  // The handle outlives the thread, so even after the loop has ended by itself a new start needs
  // StopThread first.
  if (gameThread_ != nullptr) return false;
  // Set before the thread exists, since it may read running_ at once; a failed creation puts both
  // flags back.
  running_.store(true);
  stopped_.store(false);
  gameThread_ = CreateThread(&HostGame::ThreadMain, this);
  if (gameThread_ == nullptr) {
    running_.store(false);
    stopped_.store(true);
    return false;
  }
  return true;
}

void HostGame::StopThread() {
  running_.store(false);
  if (gameThread_ == nullptr) return;
  // The thread cannot wait for its own end; its handle still lets it run out.
  if (gameThreadId_.load() != GetCurrentThreadId()) WaitForSingleObject(gameThread_, INFINITE);
  CloseHandle(gameThread_);
  gameThread_ = nullptr;
}

// The flag ends the loop at its next check, and the posted message also wakes code that is waiting
// on the queue. Before the loop has stored its thread id, only the flag works.
void HostGame::RequestQuit() {
  quitRequested_.store(true);
  if (uint32_t thread = gameThreadId_.load()) PostThreadMessageA(thread, WM_QUIT, 0, 0);
}

void HostGame::EndGame() {
  RequestQuit();
  if (host_ != nullptr) host_->CallHost(kGameEndedNotification, "");
}

// Asks twice: the first call learns the length, the second fills a buffer of that size. If the
// host reports 5 for "true" and its NUL, five characters are kept and strnlen cuts them to 4. The
// result is the host's own number, here 5, and can differ from the value's size.
int32_t HostGame::QueryParameter(const std::string& name, std::string* value) {
  value->clear();
  if (host_ == nullptr) return 0;
  std::string first(kFirstQueryLength, '\0');
  int32_t length = host_->GetParameter(name.c_str(), first);
  std::string second(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  int32_t reported = host_->GetParameter(name.c_str(), second);
  // A host that reports less than it wrote, or counts the NUL, must not leave NULs in
  // the value: they would make every word compare unequal.
  size_t kept = std::min<size_t>(second.size(), reported > 0 ? static_cast<size_t>(reported) : 0);
  value->assign(second.data(), strnlen(second.data(), kept));
  return reported;
}

// A parameter that is missing and one that is empty look the same here; both give the default.
std::string HostGame::GetStringParameter(const std::string& name, const std::string& defaultValue) {
  std::string value;
  QueryParameter(name, &value);
  return value.empty() ? defaultValue : value;
}

// The words must match exactly in lower case, so "True" gives the default.
bool HostGame::GetBoolParameter(const std::string& name, bool defaultValue) {
  std::string value;
  QueryParameter(name, &value);
  if (value == "true" || value == "yes" || value == "on" || value == "1") return true;
  if (value == "false" || value == "no" || value == "off" || value == "0") return false;
  return defaultValue;
}
