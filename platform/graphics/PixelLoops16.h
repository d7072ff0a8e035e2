#pragma once
// The loops of the 16-bit canvas over 5-6-5 surfaces and their alpha planes (byte
// y x width + x belongs to pixel (x, y)). They take coordinates already moved by the
// canvas origin and clipped; they also keep to the target and the source themselves,
// draw nothing when a lock fails, and leave the alpha plane alone where a surface (the
// display's) has none.

#include <cstdint>

#include "platform/graphics/ChannelMask.h"
#include "platform/graphics/ImageRows32.h"
#include "platform/graphics/PixelLoops32.h"
#include "platform/graphics/Rect.h"
#include "platform/graphics/Surface16.h"

// The 16-bit surface behind a surface, or null when it is not one.
Surface16* As16Bit(Surface* surface);

// Single pixels and lines in the packed colour: `alpha` 255 writes it, below blends it.
// Each locks around its pixel; the line locks once.
void PlotPixel16(Surface* surface, int32_t x, int32_t y, uint16_t colour, int32_t alpha);
// The PixelBlendFunction of the anti-aliased line: the packed colour blended by coverage.
void BlendPixel16(Surface* surface, int32_t x, int32_t y, uint32_t colour, int32_t alpha);
void Line16(Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
            int32_t alpha);

// A channel write at one pixel: channel 0 sets the alpha-plane byte to the value, 1 to
// 3 clear the red, green or blue field, other numbers clear the pixel.
void SetChannel16(Surface* surface, int32_t channel, int32_t value, int32_t x, int32_t y);
void ChannelLine16(Surface* surface, int32_t channel, int32_t value, int32_t x1, int32_t y1,
                   int32_t x2, int32_t y2);
// The same over a rectangle, except that channels 1 to 3 take the value's low 5, 6 or 5
// bits unscaled.
void FillChannelRect16(Surface* surface, int32_t channel, int32_t value, int32_t x, int32_t y,
                       int32_t w, int32_t h);

// The packed colour over a rectangle: written at alpha 255, blended below.
void FillRect16(Surface* surface, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
                int32_t alpha);
// Pixels x1 <= x < x2 of row y get the packed colour.
void FillSpan16(Surface* surface, int32_t x1, int32_t x2, int32_t y, uint16_t colour);

// The copy's rectangle (sx, sy, w, h) drawn at (x, y) by the canvas alpha (1 to 255) and,
// when `usesAlpha`, by the copy's alpha plane, with the four-pixel rules.
void DrawImageRows16(Surface16* target, Surface16* copy, bool usesAlpha, int32_t x, int32_t y,
                     int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t alpha);
// The copy's colours, and its alpha bytes where both have an alpha plane.
void CopyImageRows16(Surface16* target, Surface16* copy, int32_t x, int32_t y, int32_t sx,
                     int32_t sy, int32_t w, int32_t h);
// The packed colour painted through the mask's rectangle: a = (mask byte x alpha) >> 8.
void FillMaskRows16(Surface16* target, ChannelMask* mask, int32_t x, int32_t y, int32_t sx,
                    int32_t sy, int32_t w, int32_t h, uint16_t colour, int32_t alpha);
// The source's alpha plane (or the mask's bytes) into the target's alpha plane by the rule.
void AlphaPlaneRows16(ChannelRule rule, Surface16* target, Surface16* source, int32_t x, int32_t y,
                      int32_t sx, int32_t sy, int32_t w, int32_t h);
void MaskToAlphaPlane16(Surface16* target, ChannelMask* mask, int32_t x, int32_t y, int32_t sx,
                        int32_t sy, int32_t w, int32_t h);

// The rotated and the stretched blits with the 32-bit blits' stepping and nearest sampling,
// from a 16-bit copy (its alpha plane is the image alpha of kPerPixelAlpha).
void RotateBlit16(Surface16* copy, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                  Surface16* target, const Rect& clip, int32_t x, int32_t y, int32_t pivotX,
                  int32_t pivotY, double angle, double scale, BlitForm form, int32_t alpha);
void ScaleBlit16(Surface16* copy, int32_t sx, int32_t sy, int32_t sw, int32_t sh, Surface16* target,
                 int32_t x, int32_t y, int32_t w, int32_t h, const Rect& clip, BlitForm form,
                 int32_t alpha);
