/*
 * Applies the 32-bit pixel rules word by word, with BlendConstant and BlendPerPixel working in
 * twos because their rules are defined on pairs. Pairs are counted from the first pixel passed in,
 * so a caller that splits a row must do so at an even pixel. Vector kernels hand their leftover
 * pixels to this table, and FastRowKernels32 falls back on it.
 */
#include <algorithm>

#include "platform/graphics/PixelBlend.h"
#include "platform/graphics/RowKernels32.h"

namespace {

void FillColour(uint32_t* target, int32_t count, uint32_t colour) {
  for (int32_t i = 0; i < count; ++i) target[i] = ReplaceColour(target[i], colour);
}

void BlendColourRow(uint32_t* target, int32_t count, uint32_t colour, int32_t alpha) {
  for (int32_t i = 0; i < count; ++i) target[i] = BlendColour(target[i], colour, alpha);
}

void CopyColour(uint32_t* target, const uint32_t* source, int32_t count) {
  for (int32_t i = 0; i < count; ++i) target[i] = ReplaceColour(target[i], source[i]);
}

// One byte of the pair rule: both products truncated separately.
uint32_t PairByte(uint32_t d, uint32_t s, int32_t alpha) {
  // For d = 10, s = 3, A = 100 this is 10 + 1 - 3 = 8, while a blend with a single shift gives
  // 1860 >> 8 = 7.
  int32_t value = static_cast<int32_t>(d) + (static_cast<int32_t>(s) * alpha >> 8) -
                  (static_cast<int32_t>(d) * alpha >> 8);
  return static_cast<uint32_t>(std::clamp(value, 0, 255));
}

uint32_t PairPixel(uint32_t d, uint32_t s, int32_t alpha) {
  uint32_t result = 0;
  for (int32_t shift = 0; shift < 32; shift += 8) {
    result |= PairByte((d >> shift) & 0xFF, (s >> shift) & 0xFF, alpha) << shift;
  }
  return result;
}

void BlendConstant(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha) {
  int32_t i = 0;
  for (; i + 1 < count; i += 2) {
    target[i] = PairPixel(target[i], source[i], alpha);
    target[i + 1] = PairPixel(target[i + 1], source[i + 1], alpha);
  }
  // The lone last pixel of an odd row follows the ordinary blend and loses its alpha byte, whereas
  // PairPixel blends that byte along with the colour.
  if (i < count) target[i] = BlendColour(target[i], source[i], alpha) & kColourBits;
}

int32_t ImageAlpha(uint32_t source, int32_t alpha) {
  return static_cast<int32_t>(source >> 24) * alpha >> 8;
}

void BlendPerPixel(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha) {
  int32_t i = 0;
  for (; i + 1 < count; i += 2) {
    const int32_t a0 = ImageAlpha(source[i], alpha);
    const int32_t a1 = ImageAlpha(source[i + 1], alpha);
    if (a0 == 0 && a1 == 0) continue;
    // 254 is the highest a there is, 255 x 255 >> 8. Both pixels must reach it; if one doesn't,
    // both are blended, and so is a lone last pixel even at 254.
    if (a0 == 254 && a1 == 254) {
      target[i] = ReplaceColour(target[i], source[i]);
      target[i + 1] = ReplaceColour(target[i + 1], source[i + 1]);
      continue;
    }
    target[i] = BlendColour(target[i], source[i], a0);
    target[i + 1] = BlendColour(target[i + 1], source[i + 1], a1);
  }
  if (i < count) target[i] = BlendColour(target[i], source[i], ImageAlpha(source[i], alpha));
}

void FillMask(uint32_t* target, const uint8_t* mask, int32_t count, uint32_t colour,
              int32_t alpha) {
  for (int32_t i = 0; i < count; ++i) {
    const int32_t a = mask[i] * alpha >> 8;
    // Tests a, not the mask byte: a faint mask can round down to nothing, as 1 x 200 >> 8 = 0.
    if (a != 0) target[i] = BlendColour(target[i], colour, a);
  }
}

}  // namespace

const RowKernels32& ScalarRowKernels32() {
  // The table is filled by position. BlendConstant and BlendPerPixel have the same signature, so
  // the compiler would accept them swapped.
  static const RowKernels32 kernels{FillColour,    BlendColourRow, CopyColour,
                                    BlendConstant, BlendPerPixel,  FillMask};
  return kernels;
}
