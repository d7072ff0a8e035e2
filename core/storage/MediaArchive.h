#pragma once
// The zip archive "media.dat" seen as a set of files by name, read one member at a
// time.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/object/DataBuffer.h"
#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "core/storage/StorageMode.h"

// A member's entry in the archive's central directory.
class ArchiveEntryInfo {
 public:
  virtual ~ArchiveEntryInfo();

  uint32_t versionMadeBy = 0;
  uint32_t versionNeeded = 0;
  uint32_t flags = 0;
  uint32_t compressionMethod = 0;
  uint32_t dosDateTime = 0;
  uint32_t crc = 0;
  // Sizes beyond 32 bits read as 0xFFFFFFFF, which no reader accepts.
  uint32_t compressedSize = 0;
  uint32_t uncompressedSize = 0;
  uint32_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  // At most 255 characters.
  std::string name;
  std::string extra;    // always empty
  std::string comment;  // always empty
};

class MediaArchive : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Makes the process-wide archive and fixes DefaultStorageMode. With "media.dat" in
  // the current folder the archive is that file and the mode 2, whatever was passed;
  // otherwise the archive has the given name and the mode is the given one (0 meaning
  // 4). The zip file opens on the first look-up.
  static MediaArchive* Create(const std::string& name, StorageMode mode);
  // The archive Create made; null before and after ReleaseInstance.
  static MediaArchive* Instance();
  static bool Exists() { return Instance() != nullptr; }
  // Drops the process-wide archive (at teardown).
  static void ReleaseInstance();
  // Held around every whole-file read through the process-wide archive, which has only
  // one current member; Create and ReleaseInstance take it too.
  static std::mutex& ReadMutex();

  explicit MediaArchive(const std::string& name);
  ~MediaArchive() override;

  virtual void AddName(const std::string& name);
  // Closes the archive and names another zip file.
  virtual void SetName(const std::string& name);
  virtual std::string GetName() const;
  // Opens the zip file unless already open. A file that cannot be opened still counts
  // as open, with nothing in it, until Close.
  virtual void Open();
  virtual void Close();
  // Make the first or the next member current; false when there is none.
  virtual bool FirstEntry();
  virtual bool NextEntry();
  // Makes the member of that name current, "\" read as "/" and letter case ignored.
  virtual bool Locate(const std::string& name);
  // Locate, then OpenCurrent; true when the member is open for reading.
  virtual bool OpenEntry(const std::string& name);
  // Opens the current member for reading. False (and the archive closed) for a member
  // that cannot be read: encrypted, of an unknown method or damaged.
  virtual bool OpenCurrent();
  virtual bool ReadEntryInfo();
  // Closes the open member; false (and the archive closed) when its CRC-32 did not
  // match after it was read to its end.
  virtual bool CloseCurrent();
  virtual const ArchiveEntryInfo& GetEntryInfo() const;
  // The next byte of the open member; 0 when none is left.
  virtual uint8_t ReadByte();
  // Reads up to `count` bytes of the open member: the number read, 0 at its end, or a
  // negative error, after which the archive is closed.
  virtual int32_t Read(void* buffer, uint32_t count);
  // Reads the whole open member into `buffer`, followed by a zero byte. False (with
  // the buffer emptied) when the size cannot be had or the member ends short; a
  // declared size that the member's packed bytes cannot hold (a stored member whose
  // sizes differ or reach past the archive, a deflated one beyond 1,032 times its
  // packed size) fails before anything is allocated.
  virtual bool ReadAll(DataBuffer& buffer);
  virtual bool AtEndOfEntry() const;
  virtual bool IsOpen() const;
  virtual bool IsEntryOpen() const;

 private:
  bool DeclaredSizeFits() const;
  void BuildIndex();

  static std::atomic<MediaArchive*> instance_;

  std::vector<std::string> names_;
  void* zip_ = nullptr;
  std::string name_;
  uint64_t archiveLength_ = 0;
  bool open_ = false;
  bool entryOpen_ = false;
  ArchiveEntryInfo entry_;
  // Where each member's entry stands in the central directory (minizip's directory
  // offset and member number), by its name in lower case; of names that differ only in
  // case, the first. Made in one walk when the zip file opens, so that a look-up does
  // not walk the directory again.
  std::unordered_map<std::string, std::pair<uint64_t, uint64_t>> index_;
};
