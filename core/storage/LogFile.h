#pragma once
// The game's log: one line for each event worth keeping (a save that failed, a file
// that was refused, a load that failed), appended to "log.txt" in the game's temporary
// folder.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "os/kernel32/Handle.h"

class LogFile {
 public:
  // When the log grows past this, it becomes "log.old.txt" (replacing the one before)
  // and a new log starts: the two together never hold much more than twice this.
  static constexpr size_t kSizeLimit = 256 * 1024;
  // Lines kept in memory while the game folder is not known yet.
  static constexpr size_t kPendingLimit = 100;

  // The one log object, made on the first call and destroyed when the process ends.
  static LogFile& Instance();

  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();

  // The mutex named by the "GAME_NAME" string followed by "_LOGGING_MUTEXNAME"; null
  // when it could not be made.
  HANDLE Mutex() const { return mutex_; }

  // Appends one line: the UTC time, a space and the text, with line breaks and other
  // control characters in it made spaces. Each line reaches the file with one write,
  // nothing is kept in the process. Until the game folder has been built the lines
  // wait in memory; a log that cannot be written loses its lines, never the caller's
  // work. Any thread may write.
  void Write(std::string_view text);

  // The log file and the one before it; empty while the game folder is not built.
  static std::string Path();
  static std::string OldPath();

 private:
  LogFile();

  void Append(const std::string& path, const std::string& line);

  HANDLE mutex_ = nullptr;
  std::mutex writing_;
  std::vector<std::string> pending_;
};

// LogFile::Instance().Write(text): the one call the rest of the game needs.
void LogEvent(std::string_view text);
