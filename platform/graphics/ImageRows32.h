#pragma once
// The 32-bit image and mask rectangle loops, on rectangles already cut by ClipBlit: the
// row kernels run once per row over raw pixel memory, with one lock of each surface.

#include <cstdint>

#include "platform/graphics/ChannelMask.h"
#include "platform/graphics/RowKernels32.h"
#include "platform/graphics/Surface.h"

// The image's rectangle (sx, sy, w, h) drawn at (x, y) by the canvas alpha (1 to 255) and,
// when the image uses alpha, by its own alpha.
void DrawImageRows32(const RowKernels32& kernels, Surface* target, Surface* image, int32_t x,
                     int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t alpha);
// The image's rectangle copied unchanged, all four bytes.
void CopyImageRows32(Surface* target, Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy,
                     int32_t w, int32_t h);
// The colour painted through the mask's rectangle at the canvas alpha.
void FillMaskRows32(const RowKernels32& kernels, Surface* target, ChannelMask* mask, int32_t x,
                    int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, uint32_t colour,
                    int32_t alpha);

// How a channel operation changes the chosen byte of one target pixel.
enum class ChannelRule { kCopy, kMin, kMax };
// One channel (0 to 3; others change nothing) of the image's rectangle into the target.
void ChannelRows32(ChannelRule rule, Surface* target, Surface* image, int32_t channel, int32_t x,
                   int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h);
// The mask's bytes into one channel (0 to 3; others change nothing) of the target.
void MaskToChannelRows32(Surface* target, ChannelMask* mask, int32_t channel, int32_t x, int32_t y,
                         int32_t sx, int32_t sy, int32_t w, int32_t h);
