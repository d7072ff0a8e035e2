#pragma once
// Pictures for the image tests: the fixtures Pillow made (tests/data/images, with the
// script that made them) and small PNGs and JPEGs patched here to break them.

#include <cstdint>
#include <string>
#include <vector>

namespace imagefixtures {

// The path of a fixture file, e.g. "rgba8.png".
std::string Path(const std::string& name);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The pixels NAME.rgba lists for the picture NAME, as 0xAARRGGBB words.
std::vector<uint32_t> ExpectedPixels(const std::string& name);

// A PNG of one IHDR (the given fields), the `before` chunks, one IDAT of the
// zlib-compressed `raw` rows (each with its filter byte) and IEND, every chunk with its
// right CRC.
std::string MakePng(uint32_t width, uint32_t height, int depth, int colorType,
                    const std::string& raw, const std::string& before = "");
// One chunk: length, kind, data and CRC.
std::string PngChunk(const char* kind, const std::string& data);
// An 8-bit RGBA or grey PNG of the given pixels (R, G, B, A or grey bytes, row by row).
std::string MakeRgbaPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);
std::string MakeGreyPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& grey);

// The JPEG with the width and height of its frame header replaced.
std::string WithJpegSize(std::string jpeg, uint16_t width, uint16_t height);

// Collects what a decoder writes: the size it asked for and the pixel words.
struct DecodedPixels {
  int width = 0;
  int height = 0;
  int allocations = 0;
  std::vector<uint32_t> words;
};
// A PixelAllocator over a DecodedPixels context.
uint32_t* AllocateDecoded(void* context, int width, int height);

}  // namespace imagefixtures
