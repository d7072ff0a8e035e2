#pragma once
// The row loops of the 16-bit rectangle and image operations on 5-6-5 words, in sets
// that give the same pixels: plain scalar code that follows the pixel rules, and vector
// code where the processor has it. Image rows step four pixels at a time from the
// clipped rectangle's first column, then take the zero to three left over singly.

#include <cstdint>

struct RowKernels16 {
  // Every pixel gets the colour.
  void (*fillColour)(uint16_t* target, int32_t count, uint16_t colour);
  // Every pixel blended towards the colour by alpha (0 to 255).
  void (*blendColour)(uint16_t* target, int32_t count, uint16_t colour, int32_t alpha);
  // Every pixel blended towards the source's by the canvas alpha.
  void (*blendConstant)(uint16_t* target, const uint16_t* source, int32_t count, int32_t alpha);
  // The image-alpha rule at canvas alpha 255, by the source's alpha bytes: four pixels
  // whose alphas are all 0 are skipped, all 255 copied, otherwise each blended by its
  // alpha; a single pixel of alpha 0 is skipped, of 255 copied, otherwise blended.
  void (*blendByAlpha)(uint16_t* target, const uint16_t* source, const uint8_t* alpha,
                       int32_t count);
  // The image-alpha rule below canvas alpha 255: a = (source alpha x A) >> 8; a pixel of
  // source alpha 0 is skipped, every other blended by its a.
  void (*blendByScaledAlpha)(uint16_t* target, const uint16_t* source, const uint8_t* alpha,
                             int32_t count, int32_t canvasAlpha);
  // The colour painted through mask bytes: a = (m x A) >> 8; mask byte 0 skipped, every
  // other pixel blended by its a.
  void (*fillMask)(uint16_t* target, const uint8_t* mask, int32_t count, uint16_t colour,
                   int32_t alpha);
};

// The plain pixel-by-pixel rules.
const RowKernels16& ScalarRowKernels16();
// The SSE2 set, or null where the build has none.
const RowKernels16* Sse2RowKernels16();
// What the drawing uses: the fastest set this processor runs, chosen once.
const RowKernels16& RowKernels16Set();
