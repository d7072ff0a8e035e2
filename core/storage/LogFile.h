#pragma once
// The game's log object. It holds the log's named mutex and an output stream that
// nothing opens or writes yet.

#include <fstream>

#include "os/kernel32/Handle.h"

class LogFile {
 public:
  // The one log object, made on the first call and destroyed when the process ends.
  static LogFile& Instance();

  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();

  // The mutex named by the "GAME_NAME" string followed by "_LOGGING_MUTEXNAME"; null
  // when it could not be made.
  HANDLE Mutex() const { return mutex_; }

 private:
  LogFile();

  HANDLE mutex_ = nullptr;
  std::ofstream stream_;
};
