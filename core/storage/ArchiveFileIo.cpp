#include "core/storage/ArchiveFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Larger than the game's whole central directory, and than the chunks minizip reads a
// member in.
constexpr size_t kBlockBytes = 64 * 1024;

struct ArchiveFile {
  int descriptor = -1;
  uint64_t length = 0;
  uint64_t position = 0;
  bool failed = false;
  // The bytes of the file from blockStart on, blockLength of them.
  uint64_t blockStart = 0;
  size_t blockLength = 0;
  uint8_t block[kBlockBytes];
};

// Reads up to `size` bytes at `offset`, no further than the file's end: the number
// read, short only where the file ended early; -1 on an error.
ssize_t ReadAt(const ArchiveFile& file, uint8_t* out, size_t size, uint64_t offset) {
  if (offset >= file.length) return 0;
  size = static_cast<size_t>(std::min<uint64_t>(size, file.length - offset));
  size_t done = 0;
  while (done < size) {
    const ssize_t got =
        pread(file.descriptor, out + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// Makes the block the one that holds the file's current position. Blocks start at
// multiples of their size, so that minizip's search for the end records, which steps
// backwards from the file's end a kilobyte at a time, stays within one or two of them.
bool FillBlock(ArchiveFile& file) {
  const uint64_t start = file.position - file.position % kBlockBytes;
  const ssize_t got = ReadAt(file, file.block, kBlockBytes, start);
  if (got < 0) {
    file.failed = true;
    file.blockLength = 0;
    return false;
  }
  file.blockStart = start;
  file.blockLength = static_cast<size_t>(got);
  return true;
}

voidpf ZCALLBACK OpenFile(voidpf, const void* name, int mode) {
  if (name == nullptr || (mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
    return nullptr;
  }
  // Not blocking in open: a named pipe of that name would wait there for a writer.
  const int descriptor = open(static_cast<const char*>(name), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return nullptr;
  struct stat info;
  auto* file = new (std::nothrow) ArchiveFile;
  if (file == nullptr || fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    delete file;
    close(descriptor);
    return nullptr;
  }
  file->descriptor = descriptor;
  file->length = static_cast<uint64_t>(info.st_size);
  return file;
}

// Short only at the file's end or on an error, as minizip expects of a stream.
uLong ZCALLBACK ReadFile(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* file = static_cast<ArchiveFile*>(stream);
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < size) {
    const bool inBlock =
        file->position >= file->blockStart && file->position < file->blockStart + file->blockLength;
    if (!inBlock && (!FillBlock(*file) || file->position >= file->blockStart + file->blockLength)) {
      break;
    }
    const size_t offset = static_cast<size_t>(file->position - file->blockStart);
    const size_t count = std::min<size_t>(size - done, file->blockLength - offset);
    std::memcpy(out + done, file->block + offset, count);
    file->position += count;
    done += count;
  }
  return static_cast<uLong>(done);
}

uLong ZCALLBACK WriteFile(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellFile(voidpf, voidpf stream) {
  return static_cast<ArchiveFile*>(stream)->position;
}

long ZCALLBACK SeekFile(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* file = static_cast<ArchiveFile*>(stream);
  uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
    base = file->position;
  } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
    base = file->length;
  } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
    return -1;
  }
  // Offsets come from the archive's own records: one beyond the file's end is refused
  // here, where a read there would find nothing anyway.
  if (base > file->length || offset > file->length - base) return -1;
  file->position = base + offset;
  return 0;
}

int ZCALLBACK CloseFile(voidpf, voidpf stream) {
  auto* file = static_cast<ArchiveFile*>(stream);
  const int result = close(file->descriptor);
  delete file;
  return result;
}

int ZCALLBACK TestError(voidpf, voidpf stream) {
  return static_cast<ArchiveFile*>(stream)->failed ? 1 : 0;
}

}  // namespace

void FillArchiveFileFunctions(zlib_filefunc64_def* functions) {
  functions->zopen64_file = &OpenFile;
  functions->zread_file = &ReadFile;
  functions->zwrite_file = &WriteFile;
  functions->ztell64_file = &TellFile;
  functions->zseek64_file = &SeekFile;
  functions->zclose_file = &CloseFile;
  functions->zerror_file = &TestError;
  functions->opaque = nullptr;
}
