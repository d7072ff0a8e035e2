#pragma once
// Runs the host program against the test plug-in and reads its screenshots.

#include <cstdint>
#include <string>
#include <vector>

struct HostRun {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs the host program with `arguments` (shell words), optionally under a prefix such as
// xvfb-run.
HostRun RunHost(const std::string& arguments, const std::string& prefix = "");

struct RgbImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;
  // 0xRRGGBB of a pixel.
  uint32_t At(uint32_t x, uint32_t y) const;
};

// The number of colour bytes that differ from the reference's by more than 1; -1 when the
// sizes differ.
int PixelDifferences(const RgbImage& shot, const RgbImage& reference);

// The largest difference of one colour channel between two 0xRRGGBB colours.
int32_t ChannelDistance(uint32_t a, uint32_t b);

// False when the file is not a readable PNG.
bool ReadPng(const std::string& path, RgbImage* image);
