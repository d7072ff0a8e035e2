#pragma once
// Small surfaces with chosen pixels for the graphics tests.

#include <cstdint>
#include <random>
#include <vector>

#include "core/object/Ref.h"
#include "platform/graphics/Surface16.h"
#include "platform/graphics/Surface32.h"

// A cleared 32-bit memory surface filled with `fill`.
inline Ref<Surface32> MakeSurface(int32_t width, int32_t height, uint32_t fill = 0) {
  Ref<Surface32> surface(CreateSurface32(width, height));
  auto* pixels = static_cast<uint32_t*>(surface->GetPixels());
  for (int32_t i = 0; i < width * height; ++i) pixels[i] = fill;
  return surface;
}

inline uint32_t& PixelAt(Surface* surface, int32_t x, int32_t y) {
  return static_cast<uint32_t*>(surface->GetPixels())[surface->PixelIndex(x, y)];
}

// Every pixel of the surface, row after row.
inline std::vector<uint32_t> Pixels(Surface* surface) {
  std::vector<uint32_t> all;
  for (int32_t y = 0; y < surface->GetHeight(); ++y)
    for (int32_t x = 0; x < surface->GetWidth(); ++x) all.push_back(PixelAt(surface, x, y));
  return all;
}

// Random pixels; alphas drawn so that 0, 254-255 and partial values all occur often.
inline void FillRandom(Surface* surface, std::mt19937& random) {
  std::uniform_int_distribution<uint32_t> word;
  std::uniform_int_distribution<int> kind(0, 3);
  for (int32_t y = 0; y < surface->GetHeight(); ++y)
    for (int32_t x = 0; x < surface->GetWidth(); ++x) {
      uint32_t pixel = word(random);
      const int k = kind(random);
      if (k == 0) pixel &= 0x00FFFFFF;
      if (k == 1) pixel |= 0xFF000000;
      PixelAt(surface, x, y) = pixel;
    }
}

// A 16-bit memory surface with every colour word `colour` and every alpha byte `alpha`.
inline Ref<Surface16> MakeSurface16(int32_t width, int32_t height, uint16_t colour = 0,
                                    uint8_t alpha = 0) {
  Ref<Surface16> surface(CreateSurface16(width, height));
  auto* words = static_cast<uint16_t*>(surface->GetPixels());
  for (int32_t i = 0; i < width * height; ++i) {
    words[i] = colour;
    surface->GetAlphaPlane()[i] = alpha;
  }
  return surface;
}

inline uint16_t& Colour16At(Surface* surface, int32_t x, int32_t y) {
  return static_cast<uint16_t*>(surface->GetPixels())[surface->PixelIndex(x, y)];
}

inline uint8_t& AlphaAt(Surface16* surface, int32_t x, int32_t y) {
  return surface->GetAlphaPlane()[static_cast<size_t>(y) * surface->GetWidth() + x];
}

// A 5-6-5 word from its three fields.
constexpr uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>(r << 11 | g << 5 | b);
}
