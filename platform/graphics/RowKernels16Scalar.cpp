/*
 * Carries out the 16-bit pixel rules one pixel at a time through Blend565, copying or skipping
 * where a rule allows it, and settles which set the drawing gets. The loops are reached through
 * the table from ScalarRowKernels16, and the SSE2 kernels call the same table for what their steps
 * leave over. RowKernels16Set prefers the SSE2 table and falls back on this one when that is null.
 */
#include <algorithm>
#include <cstring>

#include "platform/graphics/PixelBlend16.h"
#include "platform/graphics/RowKernels16.h"

namespace {

void FillColour(uint16_t* target, int32_t count, uint16_t colour) {
  std::fill(target, target + count, colour);
}

void BlendColour(uint16_t* target, int32_t count, uint16_t colour, int32_t alpha) {
  for (int32_t i = 0; i < count; ++i) target[i] = Blend565(target[i], colour, alpha);
}

void BlendConstant(uint16_t* target, const uint16_t* source, int32_t count, int32_t alpha) {
  for (int32_t i = 0; i < count; ++i) target[i] = Blend565(target[i], source[i], alpha);
}

void BlendByAlpha(uint16_t* target, const uint16_t* source, const uint8_t* alpha, int32_t count) {
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t four;
    std::memcpy(&four, alpha + i, 4);
    if (four == 0) continue;
    if (four == 0xFFFFFFFFu) {
      std::memcpy(target + i, source + i, 8);
      continue;
    }
    // In a mixed group even alpha 255 is blended, not copied: a field going from 0 towards 31 ends
    // at 31 x 255 >> 8 = 30, where the single-pixel loop below would give 31. Groups must
    // therefore be counted from the same pixel in both sets.
    for (int32_t k = i; k < i + 4; ++k) target[k] = Blend565(target[k], source[k], alpha[k]);
  }
  for (; i < count; ++i) {
    if (alpha[i] == 0) continue;
    target[i] = alpha[i] == 255 ? source[i] : Blend565(target[i], source[i], alpha[i]);
  }
}

void BlendByScaledAlpha(uint16_t* target, const uint16_t* source, const uint8_t* alpha,
                        int32_t count, int32_t canvasAlpha) {
  for (int32_t i = 0; i < count; ++i) {
    // The product is taken before the shift: 255 x 128 >> 8 = 127.
    if (alpha[i] != 0) target[i] = Blend565(target[i], source[i], alpha[i] * canvasAlpha >> 8);
  }
}

void FillMask(uint16_t* target, const uint8_t* mask, int32_t count, uint16_t colour,
              int32_t alpha) {
  for (int32_t i = 0; i < count; ++i) {
    if (mask[i] != 0) target[i] = Blend565(target[i], colour, mask[i] * alpha >> 8);
  }
}

}  // namespace

const RowKernels16& ScalarRowKernels16() {
  static const RowKernels16 kernels{FillColour,   BlendColour,        BlendConstant,
                                    BlendByAlpha, BlendByScaledAlpha, FillMask};
  return kernels;
}

const RowKernels16& RowKernels16Set() {
  static const RowKernels16& kernels =
      Sse2RowKernels16() != nullptr ? *Sse2RowKernels16() : ScalarRowKernels16();
  return kernels;
}
