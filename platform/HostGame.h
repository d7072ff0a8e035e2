#pragma once
// The base of the game object: keeps what the host hands over, answers host parameters
// and runs the game thread, whose loop serves the thread's own message queue and
// otherwise runs one frame.
//
// Start and release hand over through two flags. StartThread sets running and clears
// stopped before the thread exists, so a release that comes before the thread has
// entered its loop still waits for it, and the thread can never undo a release. The
// release joins the thread before the game is destroyed.

#include <atomic>
#include <cstdint>
#include <string>

#include "core/object/Object.h"
#include "os/kernel32/Handle.h"
#include "os/user32/WindowHandle.h"
#include "platform/HostInterface.h"

class HostGame : public Object {
 public:
  HostGame() = default;
  ~HostGame() override;
  HostGame(const HostGame&) = delete;
  HostGame& operator=(const HostGame&) = delete;

  virtual void OnHostNotification(int32_t first, int32_t second) = 0;
  // Stores the five values and answers true; games override it with their start-up,
  // which stores them first the same way.
  virtual bool Init(HostInterface* host, HWND hostWindow, const std::string& name, int32_t width,
                    int32_t height);
  virtual void Frame() = 0;

  // The game thread's start routine; `game` is the HostGame. Exceptions end the loop.
  static uint32_t ThreadMain(void* game);
  void RunMainLoop();

  // Starts the game thread; false when one was started already or none could be made.
  bool StartThread();
  // Clears running and waits for the game thread to leave its loop and end.
  void StopThread();
  // From any thread: the game thread leaves its loop at its next pass (also when asked
  // before the thread has started).
  void RequestQuit();
  // The game has ended by itself: it quits and tells the host (kGameEndedNotification).
  void EndGame();

  // One parameter through the host: the value (cut at the length the host reported and
  // at its first NUL) and the length the host reported on the second query.
  int32_t QueryParameter(const std::string& name, std::string* value);
  // The parameter's value when it is not empty, else the default.
  std::string GetStringParameter(const std::string& name, const std::string& defaultValue);
  // "true", "yes", "on", "1" and "false", "no", "off", "0", exactly; else the default.
  bool GetBoolParameter(const std::string& name, bool defaultValue);

  HostInterface* GetHostInterface() const { return host_; }
  HWND GetHostWindow() const { return hostWindow_; }
  const std::string& GetName() const { return name_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  bool IsRunning() const { return running_.load(); }
  bool IsStopped() const { return stopped_.load(); }
  HANDLE GetGameThread() const { return gameThread_; }
  // The game thread's identifier (for its message queue); 0 until its loop starts.
  uint32_t GetGameThreadId() const { return gameThreadId_.load(); }

  static constexpr int32_t kFirstQueryLength = 16384;

 private:
  HostInterface* host_ = nullptr;
  std::string name_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopped_{true};
  std::atomic<bool> quitRequested_{false};
  HANDLE gameThread_ = nullptr;
  std::atomic<uint32_t> gameThreadId_{0};
  HWND hostWindow_ = nullptr;
};
