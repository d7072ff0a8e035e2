/*
 * Builds and patches picture bytes in memory and collects what a decoder writes. The PNG makers
 * stack up: rows get filter bytes, the rows are compressed, and each part is wrapped in a chunk
 * with length and CRC. Header fields go in unchecked, so tests can ask for pictures that break the
 * format.
 */
#include "tests/platform/graphics/ImageFixtures.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace imagefixtures {

namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// The length counts just the data, while the CRC covers kind and data. The kind must have at least
// four characters, as four are read from it.
void AppendChunk(std::string& out, const char* kind, const std::string& data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::string body = std::string(kind, 4) + data;
  out += body;
  AppendBigEndian(out, static_cast<uint32_t>(
                           crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

std::string Compress(const std::string& raw) {
  // An upper bound for the output. compress2 replaces it with the real size, to which the string
  // is then cut.
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            raw.size(), 9);
  out.resize(size);
  return out;
}

// Puts filter type 0, meaning unfiltered, before each row. The bytes must hold width * height *
// channels values: a 2 x 2 RGBA picture takes 16 and gives 18, its second row starting at byte 8.
std::string Rows(uint32_t width, uint32_t height, int channels, const std::vector<uint8_t>& bytes) {
  std::string raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back('\0');
    const size_t start = size_t{y} * width * channels;
    raw.append(bytes.begin() + start, bytes.begin() + start + size_t{width} * channels);
  }
  return raw;
}

}  // namespace

std::string Path(const std::string& name) { return ORBQUIZ_TEST_DATA "/images/" + name; }

std::string ReadFile(const std::string& path) {
  // A file that can't be opened reads as an empty string, without an error.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<uint32_t> ExpectedPixels(const std::string& name) {
  const std::string bytes = ReadFile(Path(name + ".rgba"));
  std::vector<uint32_t> words;
  // The file holds R, G, B, A per pixel: 0A 14 1E 28 becomes 0x280A141E. An incomplete pixel at
  // the end is dropped.
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + k])); };
    words.push_back(byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2));
  }
  return words;
}

std::string PngChunk(const char* kind, const std::string& data) {
  std::string chunk;
  AppendChunk(chunk, kind, data);
  return chunk;
}

std::string MakePng(uint32_t width, uint32_t height, int depth, int colorType,
                    const std::string& raw, const std::string& before) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  // The three zeros are the compression, filter and interlace methods.
  header += {static_cast<char>(depth), static_cast<char>(colorType), 0, 0, 0};
  AppendChunk(png, "IHDR", header);
  png += before;
  AppendChunk(png, "IDAT", Compress(raw));
  AppendChunk(png, "IEND", "");
  return png;
}

std::string MakeRgbaPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba) {
  return MakePng(width, height, 8, 6, Rows(width, height, 4, rgba));
}

std::string MakeGreyPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& grey) {
  return MakePng(width, height, 8, 0, Rows(width, height, 1, grey));
}

std::string WithJpegSize(std::string jpeg, uint16_t width, uint16_t height) {
  // Looks past the start-of-image code for the first baseline (C0) or progressive (C2) frame
  // header. Height comes before width, each high byte first: a width of 20000 is stored as 4E 20.
  // Without such a header the data comes back unchanged.
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    const auto marker = static_cast<uint8_t>(jpeg[i + 1]);
    if (static_cast<uint8_t>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width);
      break;
    }
  }
  return jpeg;
}

uint32_t* AllocateDecoded(void* context, int width, int height) {
  auto* decoded = static_cast<DecodedPixels*>(context);
  ++decoded->allocations;
  decoded->width = width;
  decoded->height = height;
  // The nonzero filler makes a pixel the decoder never wrote stand out from black or transparent.
  // The returned pointer holds until words is changed or destroyed.
  decoded->words.assign(static_cast<size_t>(width) * height, 0xDEADBEEF);
  return decoded->words.data();
}

}  // namespace imagefixtures
