#pragma once
// The generic loops over 32-bit surfaces: single pixels, Bresenham lines, rectangle and
// run fills, channel writes, the anti-aliased line, and the rotated and stretched image
// blits. They take coordinates already moved by the canvas origin and clipped; they also
// keep to the surface (and the image) themselves, and draw nothing when a lock fails.

#include <cstdint>

#include "platform/graphics/Rect.h"
#include "platform/graphics/Surface.h"

// Puts one pixel of colour `colour` at coverage or opacity `alpha` (0 to 255).
using PixelBlendFunction = void (*)(Surface* surface, int32_t x, int32_t y, uint32_t colour,
                                    int32_t alpha);

// How a sampled image colour goes into the target: red, green and blue copied (canvas
// alpha 255, image without alpha), blended by the canvas alpha (image without alpha), or
// blended by the image's alpha times the canvas alpha.
enum class BlitForm { kOpaque, kConstantAlpha, kPerPixelAlpha };

// The form for an image that does or does not use its alpha, at the canvas alpha.
inline BlitForm BlitFormFor(bool usesAlpha, int32_t alpha) {
  if (usesAlpha) return BlitForm::kPerPixelAlpha;
  return alpha == 255 ? BlitForm::kOpaque : BlitForm::kConstantAlpha;
}

// Each locks and unlocks around its pixel.
void SetPixel32(Surface* surface, int32_t x, int32_t y, uint32_t colour);
void BlendPixel32(Surface* surface, int32_t x, int32_t y, uint32_t colour, int32_t alpha);
// Channel 0 is the top byte, 1 and 2 the next; any other number the low byte.
void SetChannel32(Surface* surface, int32_t channel, int32_t value, int32_t x, int32_t y);

// Bresenham from (x1, y1) to (x2, y2), both end points drawn.
void Line32(Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
void BlendLine32(Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
                 int32_t alpha);
void ChannelLine32(Surface* surface, int32_t channel, int32_t value, int32_t x1, int32_t y1,
                   int32_t x2, int32_t y2);
// A two-pixel-wide anti-aliased line; every pixel goes through `blend` with its coverage.
void SmoothLine(Surface* surface, float x1, float y1, float x2, float y2, uint32_t colour,
                PixelBlendFunction blend);

// Lock once per call; the colour loops keep every target alpha byte.
void FillRect32(Surface* surface, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
void BlendRect32(Surface* surface, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                 int32_t alpha);
void FillChannelRect32(Surface* surface, int32_t channel, int32_t value, int32_t x, int32_t y,
                       int32_t w, int32_t h);
// Pixels x1 <= x < x2 of row y get the colour and the alpha byte of the run's first pixel.
void FillSpan32(Surface* surface, int32_t x1, int32_t x2, int32_t y, uint32_t colour);

// The image's source rectangle placed with its top-left corner at (x, y), turned by
// `angle` (radians, clockwise on screen) and scaled by `scale` about the pivot (pixels
// from the source rectangle's corner), inside `clip`.
void RotateBlit32(Surface* image, int32_t sx, int32_t sy, int32_t sw, int32_t sh, Surface* surface,
                  const Rect& clip, int32_t x, int32_t y, int32_t pivotX, int32_t pivotY,
                  bool smooth, double angle, double scale, BlitForm form, int32_t alpha);
// The image's source rectangle stretched onto (x, y, w, h), inside `clip`.
void ScaleBlit32(Surface* image, int32_t sx, int32_t sy, int32_t sw, int32_t sh, Surface* surface,
                 int32_t x, int32_t y, int32_t w, int32_t h, const Rect& clip, bool smooth,
                 BlitForm form, int32_t alpha);
