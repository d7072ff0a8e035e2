#pragma once
// Runs a decoder into a new 32-bit surface: the surface is made once the decoder knows
// the size, and the rows are decoded straight into its pixel memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/graphics/ImageDecoding.h"
#include "platform/graphics/Surface32.h"

using MemoryImageDecoder = bool (*)(const uint8_t*, size_t, PixelAllocator, void*);
using StreamImageDecoder = bool (*)(std::FILE*, PixelAllocator, void*);

// The new surface, without a reference, or null when the decode failed.
Surface32* DecodeToSurface(MemoryImageDecoder decode, const uint8_t* bytes, size_t size);
// The same from the named disk file.
Surface32* DecodeFileToSurface(StreamImageDecoder decode, const std::string& name);
