// The SSE2 forms of the 32-bit row kernels. The blend d + ((c - d) x a) >> 8 is computed
// as (d x (256 - a) + c x a) >> 8, which is the same integer (256 x d is a whole multiple
// of 256) and stays inside unsigned 16-bit lanes; four pixels go per SSE2 step, and the
// pairs of the pair rules stay inside one step because rows start at a pair. Whatever is
// left of a row goes through the scalar rules.

#include <cstring>

#include "platform/graphics/PixelBlend.h"
#include "platform/graphics/RowKernels32.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

const RowKernels32& Scalar() { return ScalarRowKernels32(); }

inline __m128i Load(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

const __m128i kAlphaMask = _mm_set1_epi32(static_cast<int32_t>(kAlphaBits));
const __m128i kColourMask = _mm_set1_epi32(static_cast<int32_t>(kColourBits));

// The colour bytes of `colour`, the alpha bytes of `target`.
inline __m128i KeepAlpha(__m128i target, __m128i colour) {
  return _mm_or_si128(_mm_and_si128(target, kAlphaMask), _mm_and_si128(colour, kColourMask));
}

// (d x (256 - a) + c x a) >> 8 on eight 16-bit lanes.
inline __m128i Blend16(__m128i d, __m128i c, __m128i a) {
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(256), a);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, inverse), _mm_mullo_epi16(c, a)), 8);
}

// Per-pixel alphas (one in the low half of each 32-bit lane) spread over the four 16-bit
// lanes of each pixel of the low and the high half.
inline __m128i SpreadLow(__m128i a32) {
  const __m128i twice = _mm_unpacklo_epi32(a32, a32);
  return _mm_or_si128(twice, _mm_slli_epi32(twice, 16));
}
inline __m128i SpreadHigh(__m128i a32) {
  const __m128i twice = _mm_unpackhi_epi32(a32, a32);
  return _mm_or_si128(twice, _mm_slli_epi32(twice, 16));
}

// Four pixels blended towards four colours by per-pixel alphas (32-bit lanes).
inline __m128i BlendPixels(__m128i d, __m128i c, __m128i a32) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low =
      Blend16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(c, zero), SpreadLow(a32));
  const __m128i high =
      Blend16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(c, zero), SpreadHigh(a32));
  return KeepAlpha(d, _mm_packus_epi16(low, high));
}

void FillColour(uint32_t* target, int32_t count, uint32_t colour) {
  const __m128i c = _mm_set1_epi32(static_cast<int32_t>(colour & kColourBits));
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    Store(target + i, _mm_or_si128(_mm_and_si128(Load(target + i), kAlphaMask), c));
  }
  Scalar().fillColour(target + i, count - i, colour);
}

void BlendColourRow(uint32_t* target, int32_t count, uint32_t colour, int32_t alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int32_t>(colour)), zero);
  const __m128i ca = _mm_mullo_epi16(c, _mm_set1_epi16(static_cast<int16_t>(alpha)));
  const __m128i inverse = _mm_set1_epi16(static_cast<int16_t>(256 - alpha));
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i d = Load(target + i);
    const __m128i low =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inverse), ca), 8);
    const __m128i high =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inverse), ca), 8);
    Store(target + i, KeepAlpha(d, _mm_packus_epi16(low, high)));
  }
  Scalar().blendColour(target + i, count - i, colour, alpha);
}

void CopyColour(uint32_t* target, const uint32_t* source, int32_t count) {
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    Store(target + i, KeepAlpha(Load(target + i), Load(source + i)));
    Store(target + i + 4, KeepAlpha(Load(target + i + 4), Load(source + i + 4)));
  }
  for (; i + 4 <= count; i += 4) Store(target + i, KeepAlpha(Load(target + i), Load(source + i)));
  Scalar().copyColour(target + i, source + i, count - i);
}

void BlendConstant(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_set1_epi16(static_cast<int16_t>(alpha));
  auto pairs = [&](__m128i d, __m128i s) {
    // d + (s x A >> 8) - (d x A >> 8): the sum saturates at 0 below and the pack at 255.
    const __m128i sum = _mm_adds_epu16(d, _mm_srli_epi16(_mm_mullo_epi16(s, a), 8));
    return _mm_subs_epu16(sum, _mm_srli_epi16(_mm_mullo_epi16(d, a), 8));
  };
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i d = Load(target + i);
    const __m128i s = Load(source + i);
    const __m128i low = pairs(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i high = pairs(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
    Store(target + i, _mm_packus_epi16(low, high));
  }
  Scalar().blendConstant(target + i, source + i, count - i, alpha);
}

void BlendPerPixel(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha) {
  const __m128i canvasAlpha = _mm_set1_epi32(alpha);
  const __m128i full = _mm_set1_epi32(254);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i s = Load(source + i);
    const __m128i a32 = _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(s, 24), canvasAlpha), 8);
    const __m128i opaque = _mm_cmpeq_epi32(a32, full);
    const int opaqueMask = _mm_movemask_epi8(opaque);
    if (opaqueMask == 0xFFFF) {
      Store(target + i, KeepAlpha(Load(target + i), s));
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, _mm_setzero_si128())) == 0xFFFF) continue;
    const __m128i d = Load(target + i);
    __m128i result = BlendPixels(d, s, a32);
    if (opaqueMask != 0) {
      // A pair whose two pixels are both at 254 takes the source's colour.
      const __m128i pair =
          _mm_and_si128(opaque, _mm_shuffle_epi32(opaque, _MM_SHUFFLE(2, 3, 0, 1)));
      result = _mm_or_si128(_mm_andnot_si128(pair, result), _mm_and_si128(pair, KeepAlpha(d, s)));
    }
    Store(target + i, result);
  }
  Scalar().blendPerPixel(target + i, source + i, count - i, alpha);
}

void FillMask(uint32_t* target, const uint8_t* mask, int32_t count, uint32_t colour,
              int32_t alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c = _mm_set1_epi32(static_cast<int32_t>(colour));
  const __m128i canvasAlpha = _mm_set1_epi32(alpha);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    int32_t bytes;
    std::memcpy(&bytes, mask + i, 4);
    if (bytes == 0) continue;
    const __m128i m = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
    const __m128i a32 = _mm_srli_epi32(_mm_mullo_epi16(m, canvasAlpha), 8);
    Store(target + i, BlendPixels(Load(target + i), c, a32));
  }
  Scalar().fillMask(target + i, mask + i, count - i, colour, alpha);
}

}  // namespace

const RowKernels32* Sse2RowKernels32() {
  static const RowKernels32 kernels{FillColour,    BlendColourRow, CopyColour,
                                    BlendConstant, BlendPerPixel,  FillMask};
  return &kernels;
}

#else

const RowKernels32* Sse2RowKernels32() { return nullptr; }

#endif
