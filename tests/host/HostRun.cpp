#include "tests/host/HostRun.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/support/Shell.h"

HostRun RunHost(const std::string& arguments, const std::string& prefix) {
  std::string command =
      prefix + " " + ORBQUIZ_HOST_PROGRAM + " " + arguments + " 2>&1; echo \"exit=$?\"";
  HostRun run;
  run.output = CommandOutput(command);
  size_t marker = run.output.rfind("exit=");
  if (marker != std::string::npos) {
    run.status = std::stoi(run.output.substr(marker + 5));
    run.output.erase(marker);
  }
  return run;
}

uint32_t RgbImage::At(uint32_t x, uint32_t y) const {
  const uint8_t* pixel = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
  return static_cast<uint32_t>(pixel[0]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[2];
}

int32_t ChannelDistance(uint32_t a, uint32_t b) {
  int32_t worst = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int32_t>((a >> shift) & 0xFF) -
                                     static_cast<int32_t>((b >> shift) & 0xFF)));
  }
  return worst;
}

int PixelDifferences(const RgbImage& shot, const RgbImage& reference) {
  if (shot.width != reference.width || shot.height != reference.height) return -1;
  int count = 0;
  for (size_t i = 0; i < shot.rgb.size(); ++i) {
    count += std::abs(shot.rgb[i] - reference.rgb[i]) > 1;
  }
  return count;
}

bool ReadPng(const std::string& path, RgbImage* image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image->width = png.width;
  image->height = png.height;
  image->rgb.resize(PNG_IMAGE_SIZE(png));
  bool read = png_image_finish_read(&png, nullptr, image->rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return read;
}
