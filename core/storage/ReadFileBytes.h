#pragma once
// Reads whole data files by name in any storage mode.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/object/DataBuffer.h"
#include "core/storage/StorageMode.h"

// The largest data file read (2^31 - 2 bytes): its size and the trailing zero byte
// still fit a 32-bit signed length.
constexpr size_t kMaxDataFileSize = 0x7FFFFFFE;

// Reads the file (its name normalised, then stored under StorageFileName) into
// `buffer`, followed by a zero byte, unscrambled in the scrambled modes.
// Answers the failure flag: false when the buffer holds the whole file, true when it
// could not be read: missing, empty disk file, no archive object for an archive mode,
// too large, or a member that is encrypted, damaged, ends short or fails its CRC-32.
// A file that is not found leaves the buffer untouched; a read that fails part-way
// leaves it empty. Archive modes never fall back to the disk.
bool ReadFileBytes(const std::string& name, DataBuffer& buffer, StorageMode mode);

// The number of bytes ReadFileBytes would read for the file (an archive member's
// unpacked size, a disk file's length), without reading it; 0 when it is missing.
uint64_t StoredFileLength(const std::string& name, StorageMode mode);
