#pragma once
// JPEG decoding through libjpeg into 32-bit opaque 0xFFRRGGBB pixels.
//
// Colour and greyscale images (baseline or progressive) are decoded as RGB; images the
// library cannot turn into RGB (CMYK, YCCK) fail. A corrupt or oversized file fails
// the decode; the library's fatal errors end the decode, not the process, and its
// messages are never printed.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "platform/graphics/ImageDecoding.h"

// The size of the memory source's buffer: libjpeg gets the data in pieces this large.
constexpr size_t kJpegSourceBufferSize = 4096;

// Installs a data source over `size` bytes at `data` on the decompressor: the bytes are
// copied through a buffer of kJpegSourceBufferSize bytes; once they are used up every
// fill delivers the end-of-image code (0xFF 0xD9), so truncated data ends the image
// instead of being read past. Skips never go past the data. The source lives in the
// decompressor's permanent pool; the bytes must outlive the decompressor.
void JpegMemorySource(j_decompress_ptr decompressor, const uint8_t* data, size_t size);

// Decodes the JPEG held in the `size` bytes at `data`. False when nothing usable was
// decoded; pixels the allocator gave may then be partly written.
bool DecodeJpegMemory(const uint8_t* data, size_t size, PixelAllocator allocate, void* context);
// The same from an open file, read from its current position.
bool DecodeJpegStream(std::FILE* file, PixelAllocator allocate, void* context);
