#pragma once
// PNG decoding through libpng into 32-bit 0xAARRGGBB pixels.
//
// Every colour type and depth libpng reads is converted: grey and palette are expanded
// to RGB, a transparency chunk becomes alpha, 16-bit channels are scaled to 8 bits and
// images without alpha come out opaque. Interlaced images are decoded in full. A
// corrupt, truncated or oversized file fails the decode; libpng's own errors and
// warnings are caught and never printed.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/graphics/ImageDecoding.h"

// True when the bytes start with the PNG signature (only the first 4 are compared);
// false for fewer than 4 bytes.
bool IsPngSignature(const uint8_t* bytes, size_t size);

// Decodes the PNG held in the `size` bytes at `data`; reads never go past them. False
// when nothing usable was decoded; pixels the allocator gave may then be partly
// written.
bool DecodePngMemory(const uint8_t* data, size_t size, PixelAllocator allocate, void* context);
// The same for bytes whose integrity is already known (an archive member that passed
// its CRC-32): the PNG's own checksums are not computed again. Damaged data still only
// fails the decode or gives wrong pixels.
bool DecodeCheckedPngMemory(const uint8_t* data, size_t size, PixelAllocator allocate,
                            void* context);
// The same as DecodePngMemory from an open file, read from its current position.
bool DecodePngStream(std::FILE* file, PixelAllocator allocate, void* context);
