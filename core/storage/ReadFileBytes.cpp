#include "core/storage/ReadFileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "core/crypto/Scramble.h"
#include "core/storage/FileNames.h"
#include "core/storage/Folders.h"
#include "core/storage/LogFile.h"
#include "core/storage/MediaArchive.h"

namespace {

// One member is read at a time: the archive has a single current member.
bool ReadMember(const std::string& path, DataBuffer& buffer) {
  std::lock_guard<std::mutex> lock(MediaArchive::ReadMutex());
  MediaArchive* archive = MediaArchive::Instance();
  if (archive == nullptr || !archive->Locate(path)) return false;
  bool read = archive->OpenCurrent() && archive->ReadAll(buffer);
  // The CRC-32 is checked when a member read to its end is closed.
  bool checked = archive->CloseCurrent();
  if (read && checked) return true;
  buffer.Clear();
  LogEvent("storage: the member " + path + " of the archive could not be read");
  return false;
}

bool ReadAllOf(int descriptor, uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t got = read(descriptor, data + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

bool ReadOpenFile(const std::string& path, int descriptor, DataBuffer& buffer) {
  struct stat info;
  // A folder opens for reading here but holds no data, and a pipe or a device would
  // keep the reader waiting.
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    LogEvent("storage: " + path + " refused: not a plain file");
    return false;
  }
  if (info.st_size <= 0) return false;
  if (static_cast<uint64_t>(info.st_size) > kMaxDataFileSize) {
    LogEvent("storage: " + path + " refused: too large");
    return false;
  }
  const size_t size = static_cast<size_t>(info.st_size);
  if (!buffer.Allocate(size)) return false;
  if (!ReadAllOf(descriptor, buffer.Data(), size)) {
    buffer.Clear();
    LogEvent("storage: " + path + " could not be read");
    return false;
  }
  return true;
}

bool ReadDiskFile(const std::string& path, DataBuffer& buffer) {
  if (HoldsZeroByte(path)) {
    LogEvent("storage: a path holding a zero byte refused");
    return false;
  }
  // Not blocking in open: a named pipe at the path would wait there for a writer.
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return false;
  bool read = ReadOpenFile(path, descriptor, buffer);
  close(descriptor);
  return read;
}

}  // namespace

bool ReadFileBytes(const std::string& name, DataBuffer& buffer, StorageMode mode) {
  const std::string path = StorageFileName(mode, NormalisePath(name));
  mode = ResolveStorageMode(mode);
  bool read = false;
  if (IsArchiveMode(mode)) {
    read = ReadMember(path, buffer);
  } else if (mode == kStoragePlainDisk || mode == kStorageScrambledDisk) {
    read = ReadDiskFile(path, buffer);
  }
  if (read && IsScrambledMode(mode)) {
    ScrambleBuffer(buffer.Data(), static_cast<int32_t>(buffer.Size()));
  }
  return !read;
}

uint64_t StoredFileLength(const std::string& name, StorageMode mode) {
  const std::string path = StorageFileName(mode, NormalisePath(name));
  mode = ResolveStorageMode(mode);
  if (mode == kStoragePlainDisk || mode == kStorageScrambledDisk) {
    return static_cast<uint64_t>(GetFileLength(path));
  }
  if (!IsArchiveMode(mode)) return 0;
  std::lock_guard<std::mutex> lock(MediaArchive::ReadMutex());
  MediaArchive* archive = MediaArchive::Instance();
  if (archive == nullptr || !archive->Locate(path)) return 0;
  return archive->GetEntryInfo().uncompressedSize;
}
