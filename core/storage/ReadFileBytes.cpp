#include "core/storage/ReadFileBytes.h"

#include <sys/stat.h>

#include <cstdio>
#include <mutex>

#include "core/storage/FileNames.h"
#include "core/storage/MediaArchive.h"
#include "core/crypto/Scramble.h"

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
  return false;
}

bool ReadOpenFile(std::FILE* file, DataBuffer& buffer) {
  struct stat info;
  // A folder opens for reading here but holds no data.
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (fseeko(file, 0, SEEK_END) != 0) return false;
  off_t length = ftello(file);
  if (length <= 0 || static_cast<uint64_t>(length) > kMaxDataFileSize) return false;
  if (fseeko(file, 0, SEEK_SET) != 0) return false;
  const size_t size = static_cast<size_t>(length);
  if (!buffer.Allocate(size)) return false;
  if (std::fread(buffer.Data(), 1, size, file) != size) {
    buffer.Clear();
    return false;
  }
  return true;
}

bool ReadDiskFile(const std::string& path, DataBuffer& buffer) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool read = ReadOpenFile(file, buffer);
  std::fclose(file);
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
