#pragma once
// The channel layout of a surface: which bits of a pixel hold each channel, how many low
// bits of an 8-bit channel value are lost, and how far the kept bits are shifted.

#include <cstdint>

struct PixelFormat {
  // Bytes per pixel: 2 for RGB 5-6-5, 4 for ARGB 8-8-8-8.
  int32_t type = 0;
  uint32_t alphaMask = 0;
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  int32_t alphaLoss = 0;
  int32_t redLoss = 0;
  int32_t greenLoss = 0;
  int32_t blueLoss = 0;
  int32_t alphaShift = 0;
  int32_t redShift = 0;
  int32_t greenShift = 0;
  int32_t blueShift = 0;

  // Fills the losses and shifts from the four masks; a zero mask gives loss 8, shift 0.
  void Compute();
  // The colour 0xAARRGGBB in this layout: each channel's kept bits, shifted and masked.
  uint32_t PackColor(uint32_t color) const;

  // The two layouts in use, computed.
  static PixelFormat Rgb565();
  static PixelFormat Argb8888();
};

constexpr int32_t kPixelFormat16 = 2;
constexpr int32_t kPixelFormat32 = 4;

// The 5-6-5 packing of one 0xAARRGGBB pixel (alpha dropped), as PackColor gives it.
inline uint16_t PackRgb565(uint32_t color) {
  return static_cast<uint16_t>(((color >> 8) & 0xF800) | ((color >> 5) & 0x07E0) |
                               ((color >> 3) & 0x001F));
}
