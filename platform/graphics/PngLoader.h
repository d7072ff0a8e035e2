#pragma once
// Loading PNG pictures into new 32-bit surfaces (pixels 0xAARRGGBB). The surfaces come
// without a reference taken: the caller takes the first one.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics/Surface32.h"

// True when the file exists and starts with the PNG signature; false for a shorter file.
bool IsPngFile(const std::string& name);
// The picture in the file, or null when it is no PNG or cannot be decoded.
Surface32* LoadPngFile(const std::string& name);
// The picture in the `size` bytes at `bytes`, or null; never reads past them.
Surface32* LoadPngMemory(const uint8_t* bytes, size_t size);
// The same for bytes already checked whole (an archive member that passed its CRC-32):
// the PNG's own checksums are not computed again.
Surface32* LoadCheckedPngMemory(const uint8_t* bytes, size_t size);
