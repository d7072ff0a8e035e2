#include "platform/graphics/PngDecoder.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstring>

namespace {

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->position) png_error(png, "data ends early");
  std::memcpy(out, reader->data + reader->position, length);
  reader->position += length;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Asks libpng for 8-bit channels in the memory order of a 0xAARRGGBB word.
void RequestArgb(png_structp png) {
  png_set_expand(png);  // palette and low-depth grey to 8 bits, transparency chunk to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha yet
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);  // B, G, R, A
  } else {
    png_set_swap_alpha(png);  // A, R, G, B
  }
  png_set_interlace_handling(png);
}

// 8-bit RGB or RGBA, not interlaced, without a transparency chunk: the game's own
// pictures. These are read without libpng's transforms and turned into words in one
// pass per row.
bool IsPlainColour(png_structp png, png_infop info) {
  const int type = png_get_color_type(png, info);
  return png_get_bit_depth(png, info) == 8 &&
         (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
         png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
         png_get_valid(png, info, PNG_INFO_tRNS) == 0;
}

// Each pixel's three bytes are read as one word with the next pixel's first byte, which
// the shift drops; the last pixel, with no byte after it, is read byte by byte.
void ConvertRgbRow(const uint8_t* __restrict source, uint32_t* __restrict row, png_uint_32 width) {
  size_t x = 0;
  for (; x + 1 < width; ++x) {
    uint32_t v;
    std::memcpy(&v, source + 3 * x, sizeof v);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    row[x] = 0xFF000000u | v >> 8;
  }
  if (x < width) {
    row[x] = 0xFF000000u | uint32_t{source[3 * x]} << 16 | uint32_t{source[3 * x + 1]} << 8 |
             uint32_t{source[3 * x + 2]};
  }
}

// R, G, B, A bytes read as one word become 0xAARRGGBB.
void ConvertRgbaRow(uint32_t* row, png_uint_32 width) {
  for (size_t x = 0; x < width; ++x) {
    const uint32_t v = row[x];
    if constexpr (std::endian::native == std::endian::little) {
      row[x] = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;  // A B G R
    } else {
      row[x] = v >> 8 | v << 24;  // R G B A
    }
  }
}

// RGBA rows are read into the pixel memory and turned into words in place; RGB rows go
// through one row of scratch (`scratch`, 3 x width bytes) on their way.
void ReadPlainColourRows(png_structp png, png_infop info, uint32_t* pixels, png_uint_32 width,
                         png_uint_32 height, png_bytep scratch) {
  const bool alpha = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA;
  for (png_uint_32 y = 0; y < height; ++y) {
    uint32_t* row = pixels + size_t{y} * width;
    if (alpha) {
      png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
      ConvertRgbaRow(row, width);
    } else {
      png_read_row(png, scratch, nullptr);
      ConvertRgbRow(scratch, row, width);
    }
  }
}

struct Rows {
  png_bytep* pointers = nullptr;
  png_bytep scratch = nullptr;
};

// Everything libpng may leave by a long jump runs in here, between the recovery point
// and the return, with no C++ object alive. `rows` lives in the caller so that the
// row array is freed whichever way this ends.
bool DecodeRows(png_structp png, png_infop info, PixelAllocator allocate, void* context,
                Rows* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!ImageSizeAllowed(width, height)) return false;
  if (IsPlainColour(png, info)) {
    png_read_update_info(png, info);
    uint32_t* pixels = allocate(context, static_cast<int>(width), static_cast<int>(height));
    if (pixels == nullptr) return false;
    rows->scratch = static_cast<png_bytep>(png_malloc(png, size_t{width} * 3));
    ReadPlainColourRows(png, info, pixels, width, height, rows->scratch);
    png_read_end(png, nullptr);
    return true;
  }
  RequestArgb(png);
  png_read_update_info(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
      png_get_rowbytes(png, info) != size_t{width} * 4) {
    return false;
  }
  uint32_t* pixels = allocate(context, static_cast<int>(width), static_cast<int>(height));
  if (pixels == nullptr) return false;
  rows->pointers = static_cast<png_bytep*>(png_malloc(png, sizeof(png_bytep) * height));
  for (png_uint_32 y = 0; y < height; ++y) {
    rows->pointers[y] = reinterpret_cast<png_bytep>(pixels + size_t{y} * width);
  }
  png_read_image(png, rows->pointers);
  png_read_end(png, nullptr);
  return true;
}

// Bytes already checked whole need no second check: libpng's chunk CRCs and zlib's
// Adler-32 are then not computed, which spares a tenth of the decode.
void TrustChecksums(png_structp png) {
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
}

enum class Checksums { kCheck, kTrust };

bool Decode(void* io, png_rw_ptr read, std::FILE* file, PixelAllocator allocate, void* context,
            Checksums checksums) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (checksums == Checksums::kTrust) TrustChecksums(png);
  if (file != nullptr) {
    png_init_io(png, file);
  } else {
    png_set_read_fn(png, io, read);
  }
  Rows rows;
  const bool decoded = DecodeRows(png, info, allocate, context, &rows);
  png_free(png, rows.pointers);
  png_free(png, rows.scratch);
  png_destroy_read_struct(&png, &info, nullptr);
  return decoded;
}

bool DecodeMemory(const uint8_t* data, size_t size, PixelAllocator allocate, void* context,
                  Checksums checksums) {
  if (!IsPngSignature(data, size)) return false;
  MemoryReader reader{data, size, 0};
  return Decode(&reader, &ReadFromMemory, nullptr, allocate, context, checksums);
}

}  // namespace

bool IsPngSignature(const uint8_t* bytes, size_t size) {
  return bytes != nullptr && size >= 4 && png_sig_cmp(bytes, 0, 4) == 0;
}

bool DecodePngMemory(const uint8_t* data, size_t size, PixelAllocator allocate, void* context) {
  return DecodeMemory(data, size, allocate, context, Checksums::kCheck);
}

bool DecodeCheckedPngMemory(const uint8_t* data, size_t size, PixelAllocator allocate,
                            void* context) {
  return DecodeMemory(data, size, allocate, context, Checksums::kTrust);
}

bool DecodePngStream(std::FILE* file, PixelAllocator allocate, void* context) {
  return file != nullptr && Decode(nullptr, nullptr, file, allocate, context, Checksums::kCheck);
}
