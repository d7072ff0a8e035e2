// The SSE2 forms of the 16-bit row kernels: eight 5-6-5 pixels per step, each field
// widened to a 16-bit lane, where the signed product (c - d) x a of the blend always
// fits (63 x 255 at most). The image-alpha rule's four-pixel groups are the two halves
// of a step, since rows start at a group. What is left of a row goes through the scalar
// rules.

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "platform/graphics/RowKernels16.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

const RowKernels16& Scalar() { return ScalarRowKernels16(); }

inline __m128i Load(const uint16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Eight alpha or mask bytes widened to 16-bit lanes.
inline __m128i LoadBytes(const uint8_t* p) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                           _mm_setzero_si128());
}

// d + ((c - d) x a) >> 8 on each field of eight pixels, a per lane (0 to 255).
inline __m128i Blend(__m128i d, __m128i c, __m128i a) {
  const __m128i low5 = _mm_set1_epi16(0x1F);
  const __m128i low6 = _mm_set1_epi16(0x3F);
  auto field = [a](__m128i df, __m128i cf) {
    return _mm_add_epi16(df, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(cf, df), a), 8));
  };
  const __m128i r = field(_mm_srli_epi16(d, 11), _mm_srli_epi16(c, 11));
  const __m128i g =
      field(_mm_and_si128(_mm_srli_epi16(d, 5), low6), _mm_and_si128(_mm_srli_epi16(c, 5), low6));
  const __m128i b = field(_mm_and_si128(d, low5), _mm_and_si128(c, low5));
  return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
}

void FillColour(uint16_t* target, int32_t count, uint16_t colour) {
  // A colour of two equal bytes is a byte fill, and two pixels make one wide character:
  // the C library's fills are the fastest stores there are.
  if ((colour >> 8) == (colour & 0xFF)) {
    std::memset(target, colour & 0xFF, static_cast<size_t>(count) * 2);
    return;
  }
  int32_t i = 0;
  if (count > 0 && reinterpret_cast<uintptr_t>(target) % sizeof(wchar_t) != 0) target[i++] = colour;
  if constexpr (sizeof(wchar_t) == 4) {
    const auto pair = static_cast<wchar_t>(static_cast<uint32_t>(colour) * 0x10001u);
    const int32_t pairs = (count - i) / 2;
    std::wmemset(reinterpret_cast<wchar_t*>(target + i), pair, static_cast<size_t>(pairs));
    i += 2 * pairs;
  }
  Scalar().fillColour(target + i, count - i, colour);
}

void BlendColour(uint16_t* target, int32_t count, uint16_t colour, int32_t alpha) {
  const __m128i c = _mm_set1_epi16(static_cast<int16_t>(colour));
  const __m128i a = _mm_set1_epi16(static_cast<int16_t>(alpha));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) Store(target + i, Blend(Load(target + i), c, a));
  Scalar().blendColour(target + i, count - i, colour, alpha);
}

void BlendConstant(uint16_t* target, const uint16_t* source, int32_t count, int32_t alpha) {
  const __m128i a = _mm_set1_epi16(static_cast<int16_t>(alpha));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) Store(target + i, Blend(Load(target + i), Load(source + i), a));
  Scalar().blendConstant(target + i, source + i, count - i, alpha);
}

// All lanes of a four-pixel group set when its four bytes equal `value`.
inline int64_t GroupIs(uint32_t bytes, uint32_t value) { return bytes == value ? -1 : 0; }

void BlendByAlpha(uint16_t* target, const uint16_t* source, const uint8_t* alpha, int32_t count) {
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint32_t groups[2];
    std::memcpy(groups, alpha + i, 8);
    if ((groups[0] | groups[1]) == 0) continue;
    const __m128i d = Load(target + i);
    const __m128i s = Load(source + i);
    const __m128i copy =
        _mm_set_epi64x(GroupIs(groups[1], 0xFFFFFFFFu), GroupIs(groups[0], 0xFFFFFFFFu));
    const __m128i skip = _mm_set_epi64x(GroupIs(groups[1], 0), GroupIs(groups[0], 0));
    const __m128i blended =
        _mm_andnot_si128(_mm_or_si128(copy, skip), Blend(d, s, LoadBytes(alpha + i)));
    Store(target + i,
          _mm_or_si128(blended, _mm_or_si128(_mm_and_si128(copy, s), _mm_and_si128(skip, d))));
  }
  Scalar().blendByAlpha(target + i, source + i, alpha + i, count - i);
}

// Source alpha 0 needs no test: a is then 0, which leaves the pixel as it was.
void BlendByScaledAlpha(uint16_t* target, const uint16_t* source, const uint8_t* alpha,
                        int32_t count, int32_t canvasAlpha) {
  const __m128i scale = _mm_set1_epi16(static_cast<int16_t>(canvasAlpha));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i a = _mm_srli_epi16(_mm_mullo_epi16(LoadBytes(alpha + i), scale), 8);
    Store(target + i, Blend(Load(target + i), Load(source + i), a));
  }
  Scalar().blendByScaledAlpha(target + i, source + i, alpha + i, count - i, canvasAlpha);
}

void FillMask(uint16_t* target, const uint8_t* mask, int32_t count, uint16_t colour,
              int32_t alpha) {
  const __m128i c = _mm_set1_epi16(static_cast<int16_t>(colour));
  const __m128i scale = _mm_set1_epi16(static_cast<int16_t>(alpha));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t bytes;
    std::memcpy(&bytes, mask + i, 8);
    if (bytes == 0) continue;
    const __m128i a = _mm_srli_epi16(_mm_mullo_epi16(LoadBytes(mask + i), scale), 8);
    Store(target + i, Blend(Load(target + i), c, a));
  }
  Scalar().fillMask(target + i, mask + i, count - i, colour, alpha);
}

}  // namespace

const RowKernels16* Sse2RowKernels16() {
  static const RowKernels16 kernels{FillColour,   BlendColour,        BlendConstant,
                                    BlendByAlpha, BlendByScaledAlpha, FillMask};
  return &kernels;
}

#else

const RowKernels16* Sse2RowKernels16() { return nullptr; }

#endif
