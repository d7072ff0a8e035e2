#pragma once
// The reference of the picture benchmarks: libpng on its own decoding a PNG held in
// memory, the rows in the file's own format into one block, no conversion.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <string>

namespace libpng_alone {

struct MemoryReader {
  const std::string* bytes;
  size_t position;
};

inline void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->bytes->size() - reader->position) png_error(png, "short");
  std::memcpy(out, reader->bytes->data() + reader->position, length);
  reader->position += length;
}

// False when libpng rejects the bytes.
inline bool Decode(const std::string& bytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&bytes, 0};
  std::unique_ptr<png_byte[]> pixels;
  std::unique_ptr<png_bytep[]> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, &ReadFromMemory);
  png_read_info(png, info);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels.reset(new png_byte[rowBytes * height]);
  rows.reset(new png_bytep[height]);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.get() + y * rowBytes;
  png_read_image(png, rows.get());
  png_read_end(png, nullptr);
  benchmark::DoNotOptimize(pixels[0]);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace libpng_alone
