#include "host/FrameStore.h"

#include <png.h>

#include <cstdio>
#include <cstring>

void FrameStore::PresentFrame(const DirectDrawFrame& frame) {
  if (frame.bitsPerPixel != 16 && frame.bitsPerPixel != 32) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t rowBytes = static_cast<size_t>(frame.width) * (frame.bitsPerPixel / 8);
    last_.width = frame.width;
    last_.height = frame.height;
    last_.bitsPerPixel = frame.bitsPerPixel;
    last_.pixels.resize(rowBytes * frame.height);
    for (uint32_t row = 0; row < frame.height; ++row) {
      std::memcpy(last_.pixels.data() + row * rowBytes,
                  frame.pixels + static_cast<size_t>(row) * frame.pitch, rowBytes);
    }
    ++last_.serial;
  }
  if (onFrame_) onFrame_();
}

StoredFrame FrameStore::Last() {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_;
}

void FrameStore::WithLast(const std::function<void(const StoredFrame&)>& use) {
  std::lock_guard<std::mutex> lock(mutex_);
  use(last_);
}

std::vector<uint8_t> FrameToRgb(const StoredFrame& frame) {
  const size_t count = static_cast<size_t>(frame.width) * frame.height;
  std::vector<uint8_t> rgb(count * 3);
  for (size_t index = 0; index < count; ++index) {
    uint8_t* out = rgb.data() + index * 3;
    if (frame.bitsPerPixel == 16) {
      uint16_t pixel;
      std::memcpy(&pixel, frame.pixels.data() + index * 2, 2);
      uint8_t r = (pixel >> 11) & 0x1F, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
      out[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
      out[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
      out[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    } else {
      uint32_t pixel;
      std::memcpy(&pixel, frame.pixels.data() + index * 4, 4);
      out[0] = static_cast<uint8_t>(pixel >> 16);
      out[1] = static_cast<uint8_t>(pixel >> 8);
      out[2] = static_cast<uint8_t>(pixel);
    }
  }
  return rgb;
}

bool WriteRgbPng(const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height,
                 const std::string& path, std::string* error) {
  if (width == 0 || height == 0 || rgb.size() < static_cast<size_t>(width) * height * 3) {
    *error = "no frame has been shown yet";
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  volatile bool written = false;
  if (png != nullptr && info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t row = 0; row < height; ++row) {
      png_write_row(png, rgb.data() + static_cast<size_t>(row) * width * 3);
    }
    png_write_end(png, info);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) written = false;
  if (!written) *error = "cannot write the PNG " + path;
  return written;
}

bool WriteFramePng(const StoredFrame& frame, const std::string& path, std::string* error) {
  return WriteRgbPng(FrameToRgb(frame), frame.width, frame.height, path, error);
}
