#pragma once
// Loading JPEG pictures into new 32-bit opaque surfaces. The surfaces come without a
// reference taken: the caller takes the first one.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics/Surface32.h"

// The picture in the named file: read through the media archive in the default storage
// mode when `fromStorage` is set, the archive exists and the default mode is not plain
// disk files; else from the disk file. Null when it cannot be read or decoded.
Surface32* LoadJpeg(const std::string& name, bool fromStorage);
// The picture in the `size` bytes at `bytes`, or null (also for no bytes at all).
Surface32* DecodeJpeg(size_t size, const uint8_t* bytes);
// The picture in the disk file, or null.
Surface32* DecodeJpegFile(const std::string& name);
