#include "os/kernel32/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "os/kernel32/FailureInjection.h"

namespace {

uint32_t CopyOut(const std::string& text, char* buffer, uint32_t size) {
  if (text.size() + 1 > size) return static_cast<uint32_t>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<uint32_t>(text.size());
}

bool IsDirectory(const char* path) {
  struct stat info;
  return lstat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

uint32_t GetCurrentDirectoryA(uint32_t bufferLength, char* buffer) {
  if (Kernel32CallFails(Kernel32Call::kGetCurrentDirectoryA)) return 0;
  char path[MAX_PATH];
  if (getcwd(path, sizeof path) == nullptr) return 0;
  return CopyOut(path, buffer, bufferLength);
}

uint32_t GetModuleFileNameA(char* buffer, uint32_t size) {
  if (Kernel32CallFails(Kernel32Call::kGetModuleFileNameA) || size == 0) return 0;
  char path[MAX_PATH];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return 0;
  size_t kept = static_cast<size_t>(length) < size ? static_cast<size_t>(length) : size - 1;
  std::memcpy(buffer, path, kept);
  buffer[kept] = '\0';
  return static_cast<uint32_t>(kept);
}

bool CreateDirectoryA(const char* path) {
  if (Kernel32CallFails(Kernel32Call::kCreateDirectoryA)) return false;
  return path != nullptr && mkdir(path, 0777) == 0;
}

bool RemoveDirectoryA(const char* path) {
  if (Kernel32CallFails(Kernel32Call::kRemoveDirectoryA)) return false;
  return path != nullptr && rmdir(path) == 0;
}

bool DeleteFileA(const char* path) {
  if (Kernel32CallFails(Kernel32Call::kDeleteFileA)) return false;
  // unlink would refuse a folder too, but only where the file system says so.
  if (path == nullptr || IsDirectory(path)) return false;
  return unlink(path) == 0;
}

bool MoveFileExA(const char* existing, const char* replacement, uint32_t flags) {
  if (Kernel32CallFails(Kernel32Call::kMoveFileExA)) return false;
  if (existing == nullptr || replacement == nullptr || IsDirectory(existing)) return false;
  if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
    // link fails on an existing target, so nothing is replaced in between.
    if (link(existing, replacement) != 0) return false;
    return unlink(existing) == 0;
  }
  return std::rename(existing, replacement) == 0;
}

HFILE OpenFile(const char* path, uint32_t style) {
  if (path == nullptr || (style & OF_EXIST) == 0) return HFILE_ERROR;
  int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return HFILE_ERROR;
  struct stat info;
  bool isFile = fstat(descriptor, &info) == 0 && !S_ISDIR(info.st_mode);
  close(descriptor);
  return isFile ? 1 : HFILE_ERROR;
}
