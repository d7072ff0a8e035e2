#include "core/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "core/storage/FileNames.h"
#include "os/kernel32/FindFile.h"

namespace {

// Temporary files are named "<file>.~<pid>-<count>-<attempt>".
constexpr std::string_view kTemporaryMark = ".~";

// A name beside `path` that no other writer in this or another process picks.
std::string TemporaryName(const std::string& path, int attempt) {
  static std::atomic<unsigned> counter{0};
  return path + std::string(kTemporaryMark) + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + "-" + std::to_string(attempt);
}

// Creates a fresh file (never an existing one, never through a link) with the user's
// normal permissions.
int CreateTemporary(const std::string& path, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName(path, attempt);
    int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Digits only, and at least one.
bool IsNumber(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The writer's process id of one of our temporary names; 0 for any other name.
pid_t WriterOf(std::string_view name) {
  size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  std::string_view rest = name.substr(mark + kTemporaryMark.size());
  size_t first = rest.find('-');
  size_t second = first == std::string_view::npos ? first : rest.find('-', first + 1);
  if (second == std::string_view::npos) return 0;
  std::string_view pid = rest.substr(0, first);
  if (!IsNumber(pid) || pid.size() > 9 || !IsNumber(rest.substr(first + 1, second - first - 1)) ||
      !IsNumber(rest.substr(second + 1))) {
    return 0;
  }
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

// A process of that id still runs (and may be writing the file).
bool IsRunning(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (HoldsZeroByte(path)) return false;
  std::string temporary;
  int descriptor = CreateTemporary(path, temporary);
  if (descriptor < 0) return false;
  bool written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
  written = close(descriptor) == 0 && written;
  // The new name must reach the disk too, or a power loss brings back the file of the
  // save before.
  const uint32_t flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (written && MoveFileExA(temporary.c_str(), path.c_str(), flags)) return true;
  DeleteFileA(temporary.c_str());
  return false;
}

int RemoveStaleTemporaries(const std::string& folder) {
  if (HoldsZeroByte(folder)) return 0;
  int removed = 0;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "/*.~*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    pid_t writer = WriterOf(entry.cFileName);
    if (writer <= 0 || IsRunning(writer) || entry.dwFileAttributes != FILE_ATTRIBUTE_NORMAL) {
      continue;
    }
    if (DeleteFileA((folder + "/" + entry.cFileName).c_str())) ++removed;
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return removed;
}
