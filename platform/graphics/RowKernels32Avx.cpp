// The AVX2 forms of the 32-bit row kernels (eight pixels a step, the same arithmetic as
// the SSE2 forms; every 128-bit half holds whole pairs), and the AVX-512 byte-masked
// stores for the colour copy and fill. They are compiled for those instruction sets
// only inside this file's own functions and run only where the processor has them.
// Nothing shared with other files is defined here: the row tails go through the scalar
// set's table.

#include <cstdint>
#include <cstring>

#include "platform/graphics/RowKernels32.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// The AVX2 kernels are compiled for AVX2 alone: with AVX-512 allowed the compiler may
// encode them in its instructions, which a processor with AVX2 but without AVX-512
// does not have.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

const RowKernels32& Tail() { return ScalarRowKernels32(); }

inline __m256i Load(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void Store(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

inline __m256i AlphaMask() { return _mm256_set1_epi32(static_cast<int32_t>(0xFF000000u)); }

// Takes bytes 0 to 2 of each pixel from `colour` and byte 3 from `target`. Whatever the arithmetic
// left in byte 3 of `colour` is dropped here, so the blends can treat all four bytes alike.
inline __m256i KeepAlpha(__m256i target, __m256i colour) {
  const __m256i alpha = AlphaMask();
  return _mm256_or_si256(_mm256_and_si256(target, alpha), _mm256_andnot_si256(alpha, colour));
}

// (d x (256 - a) + c x a) >> 8 on sixteen 16-bit lanes.
inline __m256i Blend16(__m256i d, __m256i c, __m256i a) {
  // With a from 0 to 255 the two products add up to 255 x 256 = 65280 at most, which fits an
  // unsigned lane, so the shift must be the logical one. For d = 100, c = 200, a = 64: (19200 +
  // 12800) >> 8 = 125.
  const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(256), a);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(d, inverse), _mm256_mullo_epi16(c, a)), 8);
}

// Copies each pixel's alpha into its four 16-bit lanes: the unpack doubles the 32-bit lane, the
// shifted OR fills the upper halves, which must be zero on entry. Unpacking works within each
// 128-bit half, so this covers pixels 0, 1, 4 and 5 and SpreadHigh covers 2, 3, 6 and 7, the same
// split the byte unpacks in BlendPixels make.
inline __m256i SpreadLow(__m256i a32) {
  const __m256i twice = _mm256_unpacklo_epi32(a32, a32);
  return _mm256_or_si256(twice, _mm256_slli_epi32(twice, 16));
}
inline __m256i SpreadHigh(__m256i a32) {
  const __m256i twice = _mm256_unpackhi_epi32(a32, a32);
  return _mm256_or_si256(twice, _mm256_slli_epi32(twice, 16));
}

// Blends eight pixels, each by its own alpha in a 32-bit lane. The pack also works within 128-bit
// halves and so undoes the split of the unpacks, which puts the pixels back in order without a
// permute.
inline __m256i BlendPixels(__m256i d, __m256i c, __m256i a32) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i low =
      Blend16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(c, zero), SpreadLow(a32));
  const __m256i high =
      Blend16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(c, zero), SpreadHigh(a32));
  return KeepAlpha(d, _mm256_packus_epi16(low, high));
}

// Image alphas times the canvas alpha, >> 8, one in each 32-bit lane.
inline __m256i ImageAlphas(__m256i s, __m256i canvasAlpha) {
  // A 16-bit multiply is enough: both factors are at most 255, so the product stays within 65025
  // and the upper half of each lane stays 0. Two full alphas give 65025 >> 8 = 254, the highest
  // value that comes out.
  return _mm256_srli_epi32(_mm256_mullo_epi16(_mm256_srli_epi32(s, 24), canvasAlpha), 8);
}

void FillColour(uint32_t* target, int32_t count, uint32_t colour) {
  // The colour's alpha byte is cleared first, since the OR in the loop would otherwise mix it into
  // the alpha kept from the target.
  const __m256i c = _mm256_set1_epi32(static_cast<int32_t>(colour & 0x00FFFFFFu));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    Store(target + i, _mm256_or_si256(_mm256_and_si256(Load(target + i), AlphaMask()), c));
  }
  Tail().fillColour(target + i, count - i, colour);
}

void BlendColourRow(uint32_t* target, int32_t count, uint32_t colour, int32_t alpha) {
  const __m256i zero = _mm256_setzero_si256();
  // All pixels of the colour are equal, so one unpacked half serves for both halves of a step, and
  // c x a is worked out once for the whole row.
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int32_t>(colour)), zero);
  const __m256i ca = _mm256_mullo_epi16(c, _mm256_set1_epi16(static_cast<int16_t>(alpha)));
  const __m256i inverse = _mm256_set1_epi16(static_cast<int16_t>(256 - alpha));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i d = Load(target + i);
    const __m256i low = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inverse), ca), 8);
    const __m256i high = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inverse), ca), 8);
    Store(target + i, KeepAlpha(d, _mm256_packus_epi16(low, high)));
  }
  Tail().blendColour(target + i, count - i, colour, alpha);
}

void CopyColour(uint32_t* target, const uint32_t* source, int32_t count) {
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) Store(target + i, KeepAlpha(Load(target + i), Load(source + i)));
  Tail().copyColour(target + i, source + i, count - i);
}

void BlendConstant(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a = _mm256_set1_epi16(static_cast<int16_t>(alpha));
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i d = Load(target + i);
    const __m256i s = Load(source + i);
    const __m256i dl = _mm256_unpacklo_epi8(d, zero), dh = _mm256_unpackhi_epi8(d, zero);
    const __m256i sl = _mm256_unpacklo_epi8(s, zero), sh = _mm256_unpackhi_epi8(s, zero);
    // Each product is shifted on its own, so truncation happens twice, as the pair rule demands: d
    // = 1, s = 0, A = 128 gives 1 + 0 - 0 = 1, where Blend16 would give 128 >> 8 = 0. The sum is
    // at most 255 + 254, well inside a lane. Byte 3 takes part like the others, hence no KeepAlpha
    // before the store.
    const __m256i low =
        _mm256_subs_epu16(_mm256_adds_epu16(dl, _mm256_srli_epi16(_mm256_mullo_epi16(sl, a), 8)),
                          _mm256_srli_epi16(_mm256_mullo_epi16(dl, a), 8));
    const __m256i high =
        _mm256_subs_epu16(_mm256_adds_epu16(dh, _mm256_srli_epi16(_mm256_mullo_epi16(sh, a), 8)),
                          _mm256_srli_epi16(_mm256_mullo_epi16(dh, a), 8));
    Store(target + i, _mm256_packus_epi16(low, high));
  }
  // Eight is even, so the tail begins at a pair and an odd row's last pixel reaches the scalar
  // rule for a lone pixel: 11 pixels are one step, one pair and one single.
  Tail().blendConstant(target + i, source + i, count - i, alpha);
}

void BlendPerPixel(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha) {
  const __m256i canvasAlpha = _mm256_set1_epi32(alpha);
  const __m256i full = _mm256_set1_epi32(254);
  const __m256i zero = _mm256_setzero_si256();
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = Load(source + i);
    const __m256i a32 = ImageAlphas(s, canvasAlpha);
    const __m256i opaque = _mm256_cmpeq_epi32(a32, full);
    const int opaqueMask = _mm256_movemask_epi8(opaque);
    // A mask of -1 means all 32 bytes matched, so all four pairs are at 254 and the colours are
    // copied without a blend.
    if (opaqueMask == -1) {
      Store(target + i, KeepAlpha(Load(target + i), s));
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a32, zero)) == -1) continue;
    const __m256i d = Load(target + i);
    // Pixels whose a is 0 need no mask here: (d x 256 + 0) >> 8 is d again.
    __m256i result = BlendPixels(d, s, a32);
    if (opaqueMask != 0) {
      // The shuffle swaps the two neighbours of each pair, so the AND keeps a lane only if both
      // are at 254: lanes 1, 1, 1, 0 become 1, 1, 0, 0. A 254 without its partner stays blended,
      // which takes a byte from 0 towards 255 only to 253.
      const __m256i pair =
          _mm256_and_si256(opaque, _mm256_shuffle_epi32(opaque, _MM_SHUFFLE(2, 3, 0, 1)));
      result = _mm256_blendv_epi8(result, KeepAlpha(d, s), pair);
    }
    Store(target + i, result);
  }
  Tail().blendPerPixel(target + i, source + i, count - i, alpha);
}

void FillMask(uint32_t* target, const uint8_t* mask, int32_t count, uint32_t colour,
              int32_t alpha) {
  const __m256i c = _mm256_set1_epi32(static_cast<int32_t>(colour));
  const __m256i canvasAlpha = _mm256_set1_epi32(alpha);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    int64_t bytes;
    std::memcpy(&bytes, mask + i, 8);
    // Eight empty mask bytes leave the target unread and unwritten. In a partly empty step the
    // zero bytes give a = 0 and their pixels are stored back unchanged.
    if (bytes == 0) continue;
    const __m256i m = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(bytes));
    const __m256i a32 = _mm256_srli_epi32(_mm256_mullo_epi16(m, canvasAlpha), 8);
    Store(target + i, BlendPixels(Load(target + i), c, a32));
  }
  Tail().fillMask(target + i, mask + i, count - i, colour, alpha);
}

void BlendEachByAlpha(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha) {
  const __m256i a32 = _mm256_set1_epi32(alpha);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    Store(target + i, BlendPixels(Load(target + i), Load(source + i), a32));
  }
  Tail().blendEachByAlpha(target + i, source + i, count - i, alpha);
}

void BlendEachByImageAlpha(uint32_t* target, const uint32_t* source, int32_t count, int32_t alpha) {
  const __m256i canvasAlpha = _mm256_set1_epi32(alpha);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = Load(source + i);
    Store(target + i, BlendPixels(Load(target + i), s, ImageAlphas(s, canvasAlpha)));
  }
  Tail().blendEachByImageAlpha(target + i, source + i, count - i, alpha);
}

}  // namespace

#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw")

namespace {

// Red, green and blue bytes of sixteen pixels: bytes 0 to 2 of every 4.
constexpr __mmask64 kColourBytes = 0x7777777777777777ull;

// The byte mask of the first `count` pixels (0 to 16) of a step.
inline __mmask64 FirstPixels(int32_t count) {
  // Four mask bits per pixel: 3 pixels give 0xFFF and 0 gives an empty mask. Sixteen is handled
  // apart because shifting a 64-bit value by 64 is undefined.
  return count >= 16 ? ~__mmask64{0} : (__mmask64{1} << (4 * count)) - 1;
}

// Pixels before the target's next 64-byte boundary: whole-line stores after them.
inline int32_t HeadPixels(const uint32_t* target, int32_t count) {
  const auto misalignment = static_cast<int32_t>(reinterpret_cast<uintptr_t>(target) & 63);
  // A target 48 bytes past a boundary needs (64 - 48) / 4 = 4 pixels; a row shorter than that is
  // all head.
  const int32_t head = misalignment == 0 ? 0 : (64 - misalignment) / 4;
  return head < count ? head : count;
}

void FillColourMasked(uint32_t* target, int32_t count, uint32_t colour) {
  const __m512i c = _mm512_set1_epi32(static_cast<int32_t>(colour));
  // The row is stored as head, whole steps and rest: 40 pixels starting 16 bytes past a boundary
  // go as 12, 16 and 12. Bytes outside the mask are neither written nor able to fault, so an empty
  // head or rest is harmless and the last store may reach past the row. The alpha byte is masked
  // out too, so the colour needs no clearing.
  int32_t i = HeadPixels(target, count);
  _mm512_mask_storeu_epi8(target, kColourBytes & FirstPixels(i), c);
  for (; i + 16 <= count; i += 16) _mm512_mask_storeu_epi8(target + i, kColourBytes, c);
  _mm512_mask_storeu_epi8(target + i, kColourBytes & FirstPixels(count - i), c);
}

void CopyColourMasked(uint32_t* target, const uint32_t* source, int32_t count) {
  int32_t i = HeadPixels(target, count);
  __mmask64 part = FirstPixels(i);
  // The load is masked by `part` as well, so that no source pixel beyond the row is touched. Only
  // the target is brought to a boundary; the source is read unaligned.
  _mm512_mask_storeu_epi8(target, kColourBytes & part, _mm512_maskz_loadu_epi8(part, source));
  for (; i + 16 <= count; i += 16) {
    _mm512_mask_storeu_epi8(target + i, kColourBytes, _mm512_loadu_si512(source + i));
  }
  part = FirstPixels(count - i);
  _mm512_mask_storeu_epi8(target + i, kColourBytes & part,
                          _mm512_maskz_loadu_epi8(part, source + i));
}

}  // namespace

#pragma GCC pop_options

const RowKernels32* Avx2RowKernels32() {
  static const RowKernels32 kernels{FillColour,       BlendColourRow,       CopyColour,
                                    BlendConstant,    BlendPerPixel,        FillMask,
                                    BlendEachByAlpha, BlendEachByImageAlpha};
  // This test runs outside the AVX2 target region, so it can be called on a processor without
  // AVX2, which then gets null.
  return __builtin_cpu_supports("avx2") ? &kernels : nullptr;
}

const RowKernels32* Avx512RowKernels32() {
  static const RowKernels32 kernels{FillColourMasked, BlendColourRow,       CopyColourMasked,
                                    BlendConstant,    BlendPerPixel,        FillMask,
                                    BlendEachByAlpha, BlendEachByImageAlpha};
  // Both features are tested because the blends in this table are the AVX2 ones; only the fill and
  // the colour copy use masked stores.
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw") ? &kernels : nullptr;
}

#else

const RowKernels32* Avx2RowKernels32() { return nullptr; }
const RowKernels32* Avx512RowKernels32() { return nullptr; }

#endif

const RowKernels32& FastRowKernels32() {
  // The lambda runs on the first call only, and later calls reuse its result. It tries the widest
  // set first and takes the first that isn't null; the tables are static, so the pointer stays
  // valid.
  static const RowKernels32* const best = [] {
    if (const RowKernels32* kernels = Avx512RowKernels32()) return kernels;
    if (const RowKernels32* kernels = Avx2RowKernels32()) return kernels;
    if (const RowKernels32* kernels = Sse2RowKernels32()) return kernels;
    return &ScalarRowKernels32();
  }();
  return *best;
}
