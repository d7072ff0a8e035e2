#include "platform/graphics/JpegDecoder.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>

namespace {

struct MemorySource {
  jpeg_source_mgr manager;
  const uint8_t* position;
  size_t remaining;
  bool startOfFile;
  JOCTET buffer[kJpegSourceBufferSize];
};

MemorySource* SourceOf(j_decompress_ptr decompressor) {
  return reinterpret_cast<MemorySource*>(decompressor->src);
}

void InitSource(j_decompress_ptr decompressor) { SourceOf(decompressor)->startOfFile = true; }

boolean FillInputBuffer(j_decompress_ptr decompressor) {
  MemorySource* source = SourceOf(decompressor);
  const size_t count = std::min(source->remaining, kJpegSourceBufferSize);
  if (count > 0) {
    std::memcpy(source->buffer, source->position, count);
    source->position += count;
    source->remaining -= count;
    source->manager.bytes_in_buffer = count;
  } else {
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    source->manager.bytes_in_buffer = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->startOfFile = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr decompressor, long count) {
  if (count <= 0) return;
  MemorySource* source = SourceOf(decompressor);
  const size_t skip = static_cast<size_t>(count);
  if (skip <= source->manager.bytes_in_buffer) {
    source->manager.next_input_byte += skip;
    source->manager.bytes_in_buffer -= skip;
    return;
  }
  // Past the buffer: drop it and skip the rest in the data, but never beyond its end.
  const size_t beyond = std::min(skip - source->manager.bytes_in_buffer, source->remaining);
  source->manager.bytes_in_buffer = 0;
  source->position += beyond;
  source->remaining -= beyond;
}

void TermSource(j_decompress_ptr) {}

struct ErrorManager {
  jpeg_error_mgr manager;
  std::jmp_buf recovery;
};

[[noreturn]] void OnFatalError(j_common_ptr common) {
  std::longjmp(reinterpret_cast<ErrorManager*>(common->err)->recovery, 1);
}
void OnMessage(j_common_ptr) {}

// The RGB output space of libjpeg-turbo that lays each pixel out as the bytes of a
// 0xAARRGGBB word with alpha 0xFF, so rows go straight into the pixel memory.
constexpr J_COLOR_SPACE kArgbWordSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Everything libjpeg may leave by a long jump runs in here, between the recovery point
// and the return, with no C++ object alive.
bool DecodeRows(jpeg_decompress_struct* decompressor, ErrorManager* errors, PixelAllocator allocate,
                void* context) {
  if (setjmp(errors->recovery)) return false;
  jpeg_read_header(decompressor, TRUE);
  if (!ImageSizeAllowed(decompressor->image_width, decompressor->image_height)) return false;
  decompressor->out_color_space = kArgbWordSpace;
  jpeg_start_decompress(decompressor);
  const JDIMENSION width = decompressor->output_width;
  const JDIMENSION height = decompressor->output_height;
  if (decompressor->output_components != 4 || !ImageSizeAllowed(width, height)) return false;
  uint32_t* pixels = allocate(context, static_cast<int>(width), static_cast<int>(height));
  if (pixels == nullptr) return false;
  while (decompressor->output_scanline < height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(pixels + size_t{decompressor->output_scanline} * width);
    if (jpeg_read_scanlines(decompressor, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(decompressor);
  return true;
}

// From the bytes, or from the file when one is given.
bool Decode(const uint8_t* data, size_t size, std::FILE* file, PixelAllocator allocate,
            void* context) {
  jpeg_decompress_struct decompressor;
  ErrorManager errors;
  decompressor.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = &OnFatalError;
  errors.manager.output_message = &OnMessage;
  if (setjmp(errors.recovery)) {
    jpeg_destroy_decompress(&decompressor);
    return false;
  }
  jpeg_create_decompress(&decompressor);
  if (file != nullptr) {
    jpeg_stdio_src(&decompressor, file);
  } else {
    JpegMemorySource(&decompressor, data, size);
  }
  const bool decoded = DecodeRows(&decompressor, &errors, allocate, context);
  jpeg_destroy_decompress(&decompressor);
  return decoded;
}

}  // namespace

void JpegMemorySource(j_decompress_ptr decompressor, const uint8_t* data, size_t size) {
  // One source per decompressor, taken from its permanent pool; a source of another
  // kind installed before is left to the pool.
  if (decompressor->src == nullptr || decompressor->src->init_source != &InitSource) {
    decompressor->src = static_cast<jpeg_source_mgr*>((*decompressor->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(decompressor), JPOOL_PERMANENT, sizeof(MemorySource)));
  }
  MemorySource* source = SourceOf(decompressor);
  source->manager.init_source = &InitSource;
  source->manager.fill_input_buffer = &FillInputBuffer;
  source->manager.skip_input_data = &SkipInputData;
  source->manager.resync_to_restart = &jpeg_resync_to_restart;
  source->manager.term_source = &TermSource;
  source->manager.bytes_in_buffer = 0;
  source->manager.next_input_byte = nullptr;
  source->position = data;
  source->remaining = data != nullptr ? size : 0;
  source->startOfFile = true;
}

bool DecodeJpegMemory(const uint8_t* data, size_t size, PixelAllocator allocate, void* context) {
  return data != nullptr && size > 0 && Decode(data, size, nullptr, allocate, context);
}

bool DecodeJpegStream(std::FILE* file, PixelAllocator allocate, void* context) {
  return file != nullptr && Decode(nullptr, 0, file, allocate, context);
}
