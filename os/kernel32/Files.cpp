/*
 * Maps file and folder calls onto POSIX ones, with failures reduced to false, 0 or HFILE_ERROR.
 * Most calls first ask Kernel32CallFails, so an injected failure returns before the disk is
 * touched. Moving is the involved part: it picks a replacing or a non-replacing rename and can
 * then flush the folders whose entries changed.
 */
#include "os/kernel32/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "os/kernel32/FailureInjection.h"

namespace {

// "/tmp" needs 5 bytes: a buffer of 5 is filled and the answer is 4, while a buffer of 4 stays
// untouched and the answer is 5.
uint32_t CopyOut(const std::string& text, char* buffer, uint32_t size) {
  if (text.size() + 1 > size) return static_cast<uint32_t>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<uint32_t>(text.size());
}

bool IsDirectory(const char* path) {
  struct stat info;
  // lstat does not follow links, so a link to a folder is not a folder here and DeleteFileA can
  // remove it.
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
  // readlink writes no terminator, hence the explicit one below.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return 0;
  // A path of 10 characters in a buffer of 8 keeps 7 and the terminator. Size 0 was refused above,
  // so `size - 1` cannot wrap.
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

namespace {

std::atomic<int> g_folderSyncs{0};

// Errors of a file system that has no hard links.
bool IsLinkUnsupported(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EMLINK ||
         error == ENOSYS;
}

// Moves without ever replacing an existing target.
bool MoveWithoutReplacing(const char* existing, const char* replacement) {
  // link fails on an existing target, so nothing is replaced in between.
  bool linkFails = Kernel32CallFails(Kernel32Call::kHardLink);
  // Between the two calls both names lead to the same file.
  if (!linkFails && link(existing, replacement) == 0) return unlink(existing) == 0;
  // An injected link failure skips this test, because no link call has set errno, and goes on to
  // the next method.
  if (!linkFails && !IsLinkUnsupported(errno)) return false;
  // The kernel checks for the target and moves in one step. EINVAL or ENOSYS means this kind of
  // rename is not available here; other errors are final.
  if (renameat2(AT_FDCWD, existing, AT_FDCWD, replacement, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Neither kind of safe move exists here: look, then move.
  struct stat info;
  // Only ENOENT shows that the name is free; a target that cannot be examined also stops the move.
  if (lstat(replacement, &info) == 0 || errno != ENOENT) return false;
  return std::rename(existing, replacement) == 0;
}

// The folder part of a path; "." for a bare name.
std::string FolderOf(const char* path) {
  std::string text = path;
  size_t slash = text.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", since cutting at the slash would leave an empty path; "a/b" gives "a".
  return slash == 0 ? "/" : text.substr(0, slash);
}

}  // namespace

bool FlushFolderOf(const char* path) {
  if (path == nullptr) return false;
  int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  bool flushed = fsync(folder) == 0;
  close(folder);
  if (flushed) g_folderSyncs.fetch_add(1);
  return flushed;
}

int FolderFlushCountForTesting() { return g_folderSyncs.load(); }

bool MoveFileExA(const char* existing, const char* replacement, uint32_t flags) {
  if (Kernel32CallFails(Kernel32Call::kMoveFileExA)) return false;
  if (existing == nullptr || replacement == nullptr || IsDirectory(existing)) return false;
  bool moved = (flags & MOVEFILE_REPLACE_EXISTING) != 0
                   ? std::rename(existing, replacement) == 0
                   : MoveWithoutReplacing(existing, replacement);
  if (!moved || (flags & MOVEFILE_WRITE_THROUGH) == 0) return moved;
  // Until the folders reach the disk, a power loss can bring back the old names.
  bool flushed = FlushFolderOf(replacement);
  // The flush stands first in the condition so that it runs even when the target's folder failed.
  // A move within one folder needs a single flush.
  if (FolderOf(existing) != FolderOf(replacement)) flushed = FlushFolderOf(existing) && flushed;
  return flushed;
}

HFILE OpenFile(const char* path, uint32_t style) {
  if (path == nullptr || (style & OF_EXIST) == 0) return HFILE_ERROR;
  // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer.
  int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return HFILE_ERROR;
  struct stat info;
  // A folder can also be opened for reading, so success alone does not prove a file.
  bool isFile = fstat(descriptor, &info) == 0 && !S_ISDIR(info.st_mode);
  close(descriptor);
  return isFile ? 1 : HFILE_ERROR;
}
