#pragma once
// The row loops of the 32-bit rectangle and image operations, in two sets that give the
// same pixels: plain scalar code that follows the pixel rules word by word, and vector
// code (SSE2, with AVX2 forms chosen at run time) for the drawing itself. Rows start at
// the clipped rectangle's first column, so pairs are counted from there.

#include <cstdint>

struct RowKernels32 {
  // Every pixel gets the colour's red, green and blue and keeps its alpha byte.
  void (*fillColour)(uint32_t* target, int32_t count, uint32_t colour);
  // Every pixel's colour blended towards the colour by alpha (0 to 255).
  void (*blendColour)(uint32_t* target, int32_t count, uint32_t colour, int32_t alpha);
  // Red, green and blue from the source, the target's alpha byte kept.
  void (*copyColour)(uint32_t* target, const uint32_t* source, int32_t count);
  // The constant-alpha image rule: pairs d + (s x A >> 8) - (d x A >> 8) on all four
  // bytes, limited to 0 to 255; a lone last pixel blended by A with alpha byte 0.
  void (*blendConstant)(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha);
  // The image-alpha rule: a = (source alpha x A) >> 8; a pair whose two a are both 254
  // gets the source's colour, every other pixel is blended by its a; alpha bytes kept.
  void (*blendPerPixel)(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha);
  // The colour painted through mask bytes: a = (m x A) >> 8, blended by a; alpha kept.
  void (*fillMask)(uint32_t* target, const uint8_t* mask, int32_t count, uint32_t colour,
                   int32_t alpha);
};

// The plain word-by-word rules.
const RowKernels32& ScalarRowKernels32();
// The vector sets, or null where the processor (or the build) has none: SSE2 (the x86-64
// baseline); AVX2; AVX2 with the AVX-512 byte-masked stores for the colour copies and
// fills, which write red, green and blue without reading the target.
const RowKernels32* Sse2RowKernels32();
const RowKernels32* Avx2RowKernels32();
const RowKernels32* Avx512RowKernels32();
// The best set this processor runs (the scalar set where there is none), chosen once.
const RowKernels32& FastRowKernels32();
// What the drawing uses: the fast set.
inline const RowKernels32& RowKernels() { return FastRowKernels32(); }
