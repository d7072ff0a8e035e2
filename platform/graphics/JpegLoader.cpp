/*
 * Chooses between reading a picture's bytes through the storage layer and opening it as a disk
 * file, then passes the matching JPEG decode function to the shared helpers that build the
 * surface.
 */
#include "platform/graphics/JpegLoader.h"

#include "core/object/DataBuffer.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/ReadFileBytes.h"
#include "platform/graphics/JpegDecoder.h"
#include "platform/graphics/SurfaceDecoding.h"

Surface32* LoadJpeg(const std::string& name, bool fromStorage) {
  if (fromStorage && MediaArchive::Exists() && DefaultStorageMode.load() != kStoragePlainDisk) {
    Ref<DataBuffer> buffer(new DataBuffer());
    // A nonzero result counts as a failed read: it ends the load, and the disk file is not tried
    // instead.
    if (ReadFileBytes(name, *buffer, kStorageDefault)) return nullptr;
    return DecodeJpeg(buffer->Size(), buffer->Data());
  }
  return DecodeJpegFile(name);
}

Surface32* DecodeJpeg(size_t size, const uint8_t* bytes) {
  return DecodeToSurface(&DecodeJpegMemory, bytes, size);
}

Surface32* DecodeJpegFile(const std::string& name) {
  return DecodeFileToSurface(&DecodeJpegStream, name);
}
