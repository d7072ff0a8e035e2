#include "platform/graphics/PngLoader.h"

#include <cstdio>

#include "core/object/DataBuffer.h"
#include "core/object/Ref.h"
#include "core/storage/ReadFileBytes.h"
#include "platform/graphics/PngDecoder.h"
#include "platform/graphics/SurfaceDecoding.h"

bool IsPngFile(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  uint8_t signature[4];
  const size_t count = std::fread(signature, 1, sizeof signature, file);
  std::fclose(file);
  return IsPngSignature(signature, count);
}

Surface32* LoadPngFile(const std::string& name) {
  // One read of the whole file and a decode from memory cost less than reading it
  // through the C library's buffer.
  Ref<DataBuffer> buffer(new DataBuffer());
  if (ReadFileBytes(name, *buffer, kStoragePlainDisk)) return nullptr;
  return LoadPngMemory(buffer->Data(), buffer->Size());
}

Surface32* LoadPngMemory(const uint8_t* bytes, size_t size) {
  return DecodeToSurface(&DecodePngMemory, bytes, size);
}

Surface32* LoadCheckedPngMemory(const uint8_t* bytes, size_t size) {
  return DecodeToSurface(&DecodeCheckedPngMemory, bytes, size);
}
