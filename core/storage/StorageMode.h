#pragma once
// Where a data file's bytes come from: a plain file on disk or a member of the media
// archive, each stored plain or scrambled.

#include <atomic>
#include <cstdint>
#include <string>

using StorageMode = int32_t;

// Stands for DefaultStorageMode while the media archive object exists, else for disk.
constexpr StorageMode kStorageDefault = 0;
constexpr StorageMode kStoragePlainDisk = 1;
constexpr StorageMode kStoragePlainArchive = 2;
// Scrambled files are stored under their name followed by ".!".
constexpr StorageMode kStorageScrambledDisk = 3;
constexpr StorageMode kStorageScrambledArchive = 4;

// What kStorageDefault stands for; 4 until MediaArchive::Create sets it.
extern std::atomic<StorageMode> DefaultStorageMode;

// The mode after kStorageDefault is replaced as described above; others unchanged.
StorageMode ResolveStorageMode(StorageMode mode);
bool IsArchiveMode(StorageMode mode);
bool IsScrambledMode(StorageMode mode);

// The stored name of a file: the name followed by ".!" when the resolved mode is
// scrambled.
std::string StorageFileName(StorageMode mode, const std::string& name);
