// The media archive: every member of the input zip is read whole; a member that reads
// and passes its CRC-32 check has the size and the checksum its entry declares.
#include <zlib.h>

#include "core/storage/MediaArchive.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int kMostMembers = 256;

void ReadCurrent(MediaArchive& archive) {
  const ArchiveEntryInfo info = archive.GetEntryInfo();
  if (!archive.OpenCurrent()) return;
  DataBuffer buffer;
  const bool read = archive.ReadAll(buffer);
  const bool checked = archive.CloseCurrent();
  if (!read) {
    Check(buffer.Size() == 0, "a failed read leaves the buffer empty");
    return;
  }
  Check(buffer.Size() == info.uncompressedSize, "a member reads as long as it says");
  Check(buffer.Data()[buffer.Size()] == 0, "a member read is followed by a zero byte");
  if (!checked) return;
  const uLong crc = crc32(0, buffer.Data(), static_cast<uInt>(buffer.Size()));
  Check(static_cast<uint32_t>(crc) == info.crc, "a member that passes its check has its CRC-32");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteBytes("input.zip", data, size);
  MediaArchive archive("input.zip");
  archive.Open();
  int members = 0;
  for (bool found = archive.FirstEntry(); found && members < kMostMembers;
       found = archive.NextEntry(), ++members) {
    ReadCurrent(archive);
    if (!archive.IsOpen()) break;  // a damaged member closes the archive
  }
  return 0;
}
