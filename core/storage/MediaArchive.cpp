#include "core/storage/MediaArchive.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "core/object/ProcessWide.h"
#include "core/storage/ArchiveFileIo.h"
#include "core/storage/FileNames.h"
#include "core/storage/LogFile.h"
#include "core/storage/ReadFileBytes.h"
#include "os/ascii/Ascii.h"

ORBQUIZ_DEFINE_CLASS_RECORD(MediaArchive, Object)

std::atomic<MediaArchive*> MediaArchive::instance_{nullptr};

namespace {

// minizip's longest member name; a longer name is never found.
constexpr size_t kMaxMemberName = 256;
// General-purpose flag bit of an encrypted member.
constexpr uint32_t kEncryptedFlag = 0x1;
// The methods minizip decodes here; for others it would hand out the packed bytes.
constexpr uint32_t kStored = 0;
constexpr uint32_t kDeflated = 8;

// Deflate gives out at most 258 bytes for a code of two bits: an input byte never
// becomes more than 1,032 bytes (the slack covers the smallest streams).
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kDeflateSlack = 1024;

// The length of the file at `path`; 0 when it is not a plain file.
uint64_t PlainFileLength(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return 0;
  return static_cast<uint64_t>(info.st_size);
}

uint32_t To32(uLong value) {
  return value > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                      : static_cast<uint32_t>(value);
}

}  // namespace

ArchiveEntryInfo::~ArchiveEntryInfo() = default;

std::mutex& MediaArchive::ReadMutex() {
  static std::mutex mutex;
  return mutex;
}

MediaArchive* MediaArchive::Create(const std::string& name, StorageMode mode) {
  std::string path = name;
  int descriptor = open("media.dat", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info;
  // A folder of that name opens here too, but is no archive.
  bool found = descriptor >= 0 && fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
  if (descriptor >= 0) close(descriptor);
  if (found) {
    path = "media.dat";
    mode = kStoragePlainArchive;
  }
  MediaArchive* archive = new MediaArchive(path);
  archive->AddRef();
  {
    std::lock_guard<std::mutex> lock(ReadMutex());
    ReplaceProcessWide(instance_, archive);
    DefaultStorageMode.store(mode == kStorageDefault ? kStorageScrambledArchive : mode);
  }
  return archive;
}

MediaArchive* MediaArchive::Instance() { return instance_.load(); }

void MediaArchive::ReleaseInstance() {
  std::lock_guard<std::mutex> lock(ReadMutex());
  ReplaceProcessWide(instance_, nullptr);
}

MediaArchive::MediaArchive(const std::string& name) {
  Close();
  name_ = name;
}

MediaArchive::~MediaArchive() { Close(); }

void MediaArchive::AddName(const std::string& name) { names_.push_back(name); }

void MediaArchive::SetName(const std::string& name) {
  Close();
  name_ = name;
}

std::string MediaArchive::GetName() const { return name_; }

void MediaArchive::Open() {
  if (open_) return;
  // Only a plain file is opened: a named pipe of that name would wait for a writer.
  archiveLength_ = HoldsZeroByte(name_) ? 0 : PlainFileLength(name_);
  zlib_filefunc64_def functions;
  FillArchiveFileFunctions(&functions);
  zip_ = archiveLength_ > 0 ? unzOpen2_64(name_.c_str(), &functions) : nullptr;
  open_ = true;
  BuildIndex();
}

void MediaArchive::BuildIndex() {
  index_.clear();
  if (zip_ == nullptr) return;
  // As far as the directory can be walked: a damaged entry ends it, as it ends a search.
  for (int status = unzGoToFirstFile(zip_); status == UNZ_OK; status = unzGoToNextFile(zip_)) {
    char name[kMaxMemberName + 1] = {};
    unz_file_info info;
    unz_file_pos place;
    if (unzGetCurrentFileInfo(zip_, &info, name, kMaxMemberName, nullptr, 0, nullptr, 0) !=
            UNZ_OK ||
        unzGetFilePos(zip_, &place) != UNZ_OK) {
      break;
    }
    std::string key = name;
    LowerAsciiInPlace(key);
    index_.emplace(std::move(key), std::make_pair(uint64_t{place.pos_in_zip_directory},
                                                  uint64_t{place.num_of_file}));
  }
  unzGoToFirstFile(zip_);
}

void MediaArchive::Close() {
  if (zip_ != nullptr) {
    if (entryOpen_) unzCloseCurrentFile(zip_);
    unzClose(zip_);
  }
  zip_ = nullptr;
  open_ = false;
  entryOpen_ = false;
  index_.clear();
}

bool MediaArchive::FirstEntry() {
  if (zip_ == nullptr || unzGoToFirstFile(zip_) != UNZ_OK) return false;
  return ReadEntryInfo();
}

bool MediaArchive::NextEntry() {
  if (zip_ == nullptr || unzGoToNextFile(zip_) != UNZ_OK) return false;
  return ReadEntryInfo();
}

bool MediaArchive::Locate(const std::string& name) {
  std::string member = NormalisePath(name);
  Open();
  if (zip_ == nullptr || member.size() >= kMaxMemberName) return false;
  LowerAsciiInPlace(member);
  auto found = index_.find(member);
  if (found == index_.end()) return false;
  unz_file_pos place;
  place.pos_in_zip_directory = static_cast<uLong>(found->second.first);
  place.num_of_file = static_cast<uLong>(found->second.second);
  return unzGoToFilePos(zip_, &place) == UNZ_OK && ReadEntryInfo();
}

bool MediaArchive::OpenEntry(const std::string& name) {
  return Locate(NormalisePath(name)) && OpenCurrent();
}

bool MediaArchive::OpenCurrent() {
  CloseCurrent();
  // Without a password minizip would hand out encrypted bytes as if plain.
  bool known = (entry_.flags & kEncryptedFlag) == 0 &&
               (entry_.compressionMethod == kStored || entry_.compressionMethod == kDeflated);
  bool readable = zip_ != nullptr && known && unzOpenCurrentFile(zip_) == UNZ_OK;
  if (!readable) {
    Close();
    return false;
  }
  entryOpen_ = true;
  return true;
}

bool MediaArchive::ReadEntryInfo() {
  if (zip_ == nullptr) return false;
  unz_file_info info;
  // minizip leaves a name that fills the buffer unterminated.
  char name[256] = {};
  if (unzGetCurrentFileInfo(zip_, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return false;
  }
  entry_.versionMadeBy = To32(info.version);
  entry_.versionNeeded = To32(info.version_needed);
  entry_.flags = To32(info.flag);
  entry_.compressionMethod = To32(info.compression_method);
  entry_.dosDateTime = To32(info.dosDate);
  entry_.crc = To32(info.crc);
  entry_.compressedSize = To32(info.compressed_size);
  entry_.uncompressedSize = To32(info.uncompressed_size);
  entry_.internalAttributes = To32(info.internal_fa);
  entry_.externalAttributes = To32(info.external_fa);
  entry_.name = name;
  entry_.extra.clear();
  entry_.comment.clear();
  return true;
}

bool MediaArchive::CloseCurrent() {
  if (!entryOpen_) return true;
  entryOpen_ = false;
  if (unzCloseCurrentFile(zip_) != UNZ_OK) {
    Close();
    return false;
  }
  return true;
}

const ArchiveEntryInfo& MediaArchive::GetEntryInfo() const { return entry_; }

uint8_t MediaArchive::ReadByte() {
  uint8_t byte = 0;
  Read(&byte, 1);
  return byte;
}

int32_t MediaArchive::Read(void* buffer, uint32_t count) {
  if (zip_ == nullptr || !entryOpen_) return UNZ_PARAMERROR;
  count = std::min<uint32_t>(count, std::numeric_limits<int32_t>::max());
  int result = unzReadCurrentFile(zip_, buffer, count);
  if (result < 0) Close();
  return result;
}

// A member's declared size comes from the archive: only a size its packed bytes inside
// the archive can give out is worth a buffer.
bool MediaArchive::DeclaredSizeFits() const {
  const uint64_t packed = std::min<uint64_t>(entry_.compressedSize, archiveLength_);
  const uint64_t size = entry_.uncompressedSize;
  if (size > kMaxDataFileSize) return false;
  if (entry_.compressionMethod == kStored) return size == entry_.compressedSize && size <= packed;
  return size <= packed * kMaxDeflateRatio + kDeflateSlack;
}

bool MediaArchive::ReadAll(DataBuffer& buffer) {
  buffer.Clear();
  const size_t size = entry_.uncompressedSize;
  if (!entryOpen_) return false;
  if (!DeclaredSizeFits()) {
    LogEvent("storage: the member " + entry_.name + " of " + name_ +
             " refused: its size cannot be");
    return false;
  }
  if (!buffer.Allocate(size)) return false;
  size_t done = 0;
  while (done < size) {
    int32_t got = Read(buffer.Data() + done, static_cast<uint32_t>(size - done));
    if (got <= 0) {
      buffer.Clear();
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool MediaArchive::AtEndOfEntry() const {
  return zip_ != nullptr && entryOpen_ && unzeof(zip_) == 1;
}

bool MediaArchive::IsOpen() const { return open_; }

bool MediaArchive::IsEntryOpen() const { return entryOpen_; }
