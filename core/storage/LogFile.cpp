#include "core/storage/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "core/properties/GlobalVariables.h"
#include "core/storage/Folders.h"
#include "os/kernel32/Files.h"
#include "os/kernel32/Mutex.h"

namespace {

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  char text[32] = "?";
  if (gmtime_r(&now, &utc) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string OneLine(std::string_view text) {
  std::string line = TimeStamp() + " ";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    line += byte < 0x20 || byte == 0x7F ? ' ' : c;
  }
  return line + "\n";
}

bool WriteWhole(int descriptor, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

LogFile& LogFile::Instance() {
  static LogFile instance;
  return instance;
}

LogFile::LogFile() {
  std::string name = GlobalVariables::GetGameName() + "_LOGGING_MUTEXNAME";
  mutex_ = CreateMutexA(name.c_str());
}

LogFile::~LogFile() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

// The game folder depends on the game's name: asked for before the name is known, it
// would be fixed for good in the wrong place, and the name is not to be read from the
// loader thread. So the log waits for the game folder.
std::string LogFile::Path() {
  const std::string folder = GetGameTempDirIfKnown();
  return folder.empty() ? folder : folder + "/log.txt";
}

std::string LogFile::OldPath() {
  const std::string folder = GetGameTempDirIfKnown();
  return folder.empty() ? folder : folder + "/log.old.txt";
}

void LogFile::Write(std::string_view text) {
  std::lock_guard<std::mutex> lock(writing_);
  const std::string line = OneLine(text);
  const std::string path = Path();
  if (path.empty()) {
    if (pending_.size() < kPendingLimit) pending_.push_back(line);
    return;
  }
  for (const std::string& waiting : pending_) Append(path, waiting);
  pending_.clear();
  Append(path, line);
}

void LogFile::Append(const std::string& path, const std::string& line) {
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 &&
      static_cast<size_t>(info.st_size) + line.size() > kSizeLimit) {
    const std::string old = path.substr(0, path.size() - 4) + ".old.txt";
    MoveFileExA(path.c_str(), old.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
  // Opened for each line: nothing waits in a buffer when the game is killed, and a
  // folder removed meanwhile is simply missing.
  int descriptor =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (descriptor < 0) return;
  if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) WriteWhole(descriptor, line);
  close(descriptor);
}

void LogEvent(std::string_view text) { LogFile::Instance().Write(text); }
