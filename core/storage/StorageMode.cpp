#include "core/storage/StorageMode.h"

#include "core/storage/MediaArchive.h"

std::atomic<StorageMode> DefaultStorageMode{kStorageScrambledArchive};

StorageMode ResolveStorageMode(StorageMode mode) {
  if (mode != kStorageDefault) return mode;
  return MediaArchive::Exists() ? DefaultStorageMode.load() : kStoragePlainDisk;
}

bool IsArchiveMode(StorageMode mode) {
  return mode == kStoragePlainArchive || mode == kStorageScrambledArchive;
}

bool IsScrambledMode(StorageMode mode) {
  return mode == kStorageScrambledDisk || mode == kStorageScrambledArchive;
}

std::string StorageFileName(StorageMode mode, const std::string& name) {
  return IsScrambledMode(ResolveStorageMode(mode)) ? name + ".!" : name;
}
