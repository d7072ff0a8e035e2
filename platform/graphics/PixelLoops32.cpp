/*
 * Draws pixels, lines, spans and rectangles into 32-bit surfaces, and anti-aliased lines through a
 * blend callback. Most calls go through two templates that check the format, clip, lock and then
 * apply a small function to one pixel or to each row. Colour drawing through ReplaceColour and
 * BlendColour keeps the target's alpha byte, while the channel functions can overwrite it. Plain
 * lines hold one lock for their whole length; blended, channel and anti-aliased ones leave locking
 * to the pixel function they call.
 */
#include "platform/graphics/PixelLoops32.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/graphics/Bresenham.h"
#include "platform/graphics/PixelBlend.h"
#include "platform/graphics/RowKernels32.h"
#include "platform/graphics/SurfaceLock.h"

namespace {

bool InSurface(Surface* surface, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < surface->GetWidth() && y < surface->GetHeight();
}

// The channel loops' numbering: 0 to 2 from the top byte down, any other number the low byte.
int32_t LoopChannelShift(int32_t channel) {
  // Channels 0, 1 and 2 give shifts 24, 16 and 8. Falling back to 0 keeps odd channel numbers from
  // producing a shift outside the pixel.
  return channel >= 0 && channel <= 2 ? ChannelShift(channel) : 0;
}

// Runs `put(pixel)` on one pixel of a 32-bit surface inside it, under a lock.
template <class Put>
void WithPixel(Surface* surface, int32_t x, int32_t y, Put put) {
  if (!Is32Bit(surface) || !InSurface(surface, x, y)) return;
  SurfaceLock lock(surface);
  if (!lock.locked()) return;
  uint32_t* pixel = Pixel32(surface, x, y);
  *pixel = put(*pixel);
}

// Runs `row(first pixel, count)` over every row of the rectangle cut to the surface,
// under one lock.
template <class Row>
void WithRect(Surface* surface, int32_t x, int32_t y, int32_t w, int32_t h, Row row) {
  if (!Is32Bit(surface)) return;
  const Rect area = IntersectRect(Rect{x, y, w, h}, SurfaceRect(surface));
  if (area.IsEmpty()) return;
  SurfaceLock lock(surface);
  if (!lock.locked()) return;
  uint32_t* start = Pixel32(surface, area.x, area.y);
  // Rows are stepped by the surface's pitch, not by the rectangle's width, so any padding at the
  // row ends is passed over untouched.
  for (int32_t j = 0; j < area.height; ++j, start = NextRow(start, surface->GetPitch())) {
    row(start, area.width);
  }
}

// Coverage of the anti-aliased line as a blend alpha, kept to 0 to 255.
int32_t Coverage(float fraction) {
  // The cast drops the fraction: 0.5 gives 127.5 and so 127. The clamp covers fractions that fall
  // slightly outside 0 to 1.
  return std::clamp(static_cast<int32_t>(fraction * 255.0f), 0, 255);
}

// Refuses NaN, infinities and magnitudes from 2^24 up. Below that limit a float still tells
// neighbouring whole numbers apart, and the casts to int32_t stay in range.
bool UsableCoordinate(float value) {
  constexpr float kLimit = 16777216.0f;
  return std::isfinite(value) && std::fabs(value) < kLimit;
}

// The anti-aliased line along x (|dx| > |dy|), end points ordered by x.
void SmoothAlongX(Surface* surface, float x1, float y1, float x2, float y2, uint32_t colour,
                  PixelBlendFunction blend) {
  // The caller guarantees |dx| > |dy|, so the divisor is not zero and the slope lies strictly
  // between -1 and 1.
  const float g = (y2 - y1) / (x2 - x1);
  const int32_t xs = static_cast<int32_t>(x1 + 0.5f);
  const int32_t xe = static_cast<int32_t>(x2 + 0.5f);
  const int32_t width = surface->GetWidth();
  const int32_t height = surface->GetHeight();
  float y = y1 + g * (static_cast<float>(xs) - x1) + g;
  for (int32_t x = xs; x <= xe; ++x, y += g) {
    const int32_t yi = static_cast<int32_t>(std::floor(y));
    // The fraction splits the colour between two rows: y = 3.25 gives row 3 an alpha of 191 and
    // row 4 an alpha of 63. Using floor keeps the fraction at 0 or above for negative y too.
    const float f = y - static_cast<float>(yi);
    // Columns are skipped rather than ending the loop, since a line may start outside the surface
    // and enter it later.
    if (x < 0 || x >= width || yi < 0 || yi >= height) continue;
    blend(surface, x, yi, colour, Coverage(1.0f - f));
    if (yi + 1 < height) blend(surface, x, yi + 1, colour, Coverage(f));
  }
}

// The anti-aliased line along y (|dx| <= |dy|), end points ordered by y.
void SmoothAlongY(Surface* surface, float x1, float y1, float x2, float y2, uint32_t colour,
                  PixelBlendFunction blend) {
  // Two coinciding points make a line of one point, drawn straight down.
  const float g = y2 == y1 ? 0.0f : (x2 - x1) / (y2 - y1);
  const int32_t ys = static_cast<int32_t>(y1 + 0.5f);
  const int32_t ye = static_cast<int32_t>(y2 + 0.5f);
  const int32_t width = surface->GetWidth();
  const int32_t height = surface->GetHeight();
  float x = x1 + g * (static_cast<float>(ys) - y1) + g;
  for (int32_t y = ys; y <= ye; ++y, x += g) {
    const int32_t xi = static_cast<int32_t>(std::floor(x));
    const float f = x - static_cast<float>(xi);
    if (xi < 0 || xi >= width || y < 0 || y >= height) continue;
    // For slopes strictly between 0 and 1 the pair of pixels is xi - 1 and xi; for all others it
    // is xi and xi + 1. The left pixel takes 1 - f either way, and the neighbour is tested
    // separately because only xi is known to be inside.
    if (g > 0.0f && g < 1.0f) {
      if (xi - 1 >= 0) blend(surface, xi - 1, y, colour, Coverage(1.0f - f));
      blend(surface, xi, y, colour, Coverage(f));
    } else {
      blend(surface, xi, y, colour, Coverage(1.0f - f));
      if (xi + 1 < width) blend(surface, xi + 1, y, colour, Coverage(f));
    }
  }
}

}  // namespace

void SetPixel32(Surface* surface, int32_t x, int32_t y, uint32_t colour) {
  WithPixel(surface, x, y, [colour](uint32_t d) { return ReplaceColour(d, colour); });
}

void BlendPixel32(Surface* surface, int32_t x, int32_t y, uint32_t colour, int32_t alpha) {
  const int32_t a = std::clamp(alpha, 0, 255);
  // Alpha 255 does not quite reach a brighter colour: a channel going from 0 to 255 ends at (255 x
  // 255) >> 8 = 254. SetPixel32 writes the exact colour.
  WithPixel(surface, x, y, [colour, a](uint32_t d) { return BlendColour(d, colour, a); });
}

void SetChannel32(Surface* surface, int32_t channel, int32_t value, int32_t x, int32_t y) {
  const int32_t shift = LoopChannelShift(channel);
  WithPixel(surface, x, y, [shift, value](uint32_t d) {
    return ReplaceByte(d, shift, static_cast<uint32_t>(value));
  });
}

void Line32(Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  if (!Is32Bit(surface)) return;
  SurfaceLock lock(surface);
  if (!lock.locked()) return;
  // Points are tested one at a time because the walk is not clipped; Pixel32 is only asked for
  // pixels inside the surface.
  Bresenham(x1, y1, x2, y2, [surface, colour](int32_t x, int32_t y) {
    if (!InSurface(surface, x, y)) return;
    uint32_t* pixel = Pixel32(surface, x, y);
    *pixel = ReplaceColour(*pixel, colour);
  });
}

void BlendLine32(Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                 int32_t alpha) {
  // Each point goes through BlendPixel32, which does its own format test, clipping and locking.
  Bresenham(x1, y1, x2, y2, [surface, colour, alpha](int32_t x, int32_t y) {
    BlendPixel32(surface, x, y, colour, alpha);
  });
}

void ChannelLine32(Surface* surface, int32_t channel, int32_t value, int32_t x1, int32_t y1,
                   int32_t x2, int32_t y2) {
  Bresenham(x1, y1, x2, y2, [surface, channel, value](int32_t x, int32_t y) {
    SetChannel32(surface, channel, value, x, y);
  });
}

// Takes no lock and does not test the pixel format; both are left to the blend callback. That lets
// the same stepping serve 32-bit surfaces with BlendPixel32 and 16-bit ones with BlendPixel16.
void SmoothLine(Surface* surface, float x1, float y1, float x2, float y2, uint32_t colour,
                PixelBlendFunction blend) {
  if (surface == nullptr || blend == nullptr) return;
  if (!UsableCoordinate(x1) || !UsableCoordinate(y1) || !UsableCoordinate(x2) ||
      !UsableCoordinate(y2))
    return;
  const float dx = x2 - x1;
  const float dy = y2 - y1;
  if (std::fabs(dx) > std::fabs(dy)) {
    // The loops only count upwards, so the end points are put in ascending order. Both coordinates
    // are swapped together to keep the same line.
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    SmoothAlongX(surface, x1, y1, x2, y2, colour, blend);
  } else {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    SmoothAlongY(surface, x1, y1, x2, y2, colour, blend);
  }
}

void FillRect32(Surface* surface, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  const RowKernels32& kernels = RowKernels();
  WithRect(surface, x, y, w, h, [&kernels, colour](uint32_t* row, int32_t count) {
    kernels.fillColour(row, count, colour);
  });
}

void BlendRect32(Surface* surface, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                 int32_t alpha) {
  const RowKernels32& kernels = RowKernels();
  const int32_t a = std::clamp(alpha, 0, 255);
  WithRect(surface, x, y, w, h, [&kernels, colour, a](uint32_t* row, int32_t count) {
    kernels.blendColour(row, count, colour, a);
  });
}

void FillChannelRect32(Surface* surface, int32_t channel, int32_t value, int32_t x, int32_t y,
                       int32_t w, int32_t h) {
  const int32_t shift = LoopChannelShift(channel);
  // ReplaceByte keeps the low 8 bits, so 300 is stored as 44 and -1 as 255.
  const auto byte = static_cast<uint32_t>(value);
  WithRect(surface, x, y, w, h, [shift, byte](uint32_t* row, int32_t count) {
    for (int32_t i = 0; i < count; ++i) row[i] = ReplaceByte(row[i], shift, byte);
  });
}

void FillSpan32(Surface* surface, int32_t x1, int32_t x2, int32_t y, uint32_t colour) {
  if (!Is32Bit(surface) || x1 >= x2) return;
  // Subtracting in 64 bits avoids overflow for far-apart ends, and the result is capped to what a
  // rectangle's width can hold.
  const auto length = static_cast<int32_t>(std::min<int64_t>(int64_t{x2} - x1, INT32_MAX));
  const Rect area = IntersectRect(Rect{x1, y, length, 1}, SurfaceRect(surface));
  if (area.IsEmpty()) return;
  SurfaceLock lock(surface);
  if (!lock.locked()) return;
  uint32_t* row = Pixel32(surface, area.x, y);
  // One value is written over the whole run: the new colour with the alpha byte of the first pixel
  // inside the surface. Unlike with ReplaceColour, the other pixels do not keep their own alpha.
  const uint32_t value = (*row & kAlphaBits) | (colour & kColourBits);
  std::fill(row, row + area.width, value);
}
