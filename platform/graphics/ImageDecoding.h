#pragma once
// What the PNG and JPEG decoders share: where they write their pixels and how large an
// image they accept.
//
// A decoder asks its allocator for the pixel memory once the header has given the
// size, then writes every row straight into it: width x height 32-bit 0xAARRGGBB words,
// rows width words apart. The allocator answers null when it cannot give the memory;
// the decode then fails. It is a plain function so that it can be called from between
// the decoders' recovery points (no C++ object may be alive across a long jump there).

#include <cstdint>

using PixelAllocator = uint32_t* (*)(void* context, int width, int height);

// Sizes in file headers are untrusted: anything wider or higher than this, or with more
// pixels in all (256 MiB of pixel memory), is refused before memory is asked for.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

constexpr bool ImageSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}
