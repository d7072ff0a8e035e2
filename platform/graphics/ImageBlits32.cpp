// The rotated and the stretched 32-bit image blits, and the geometry they share with the
// 16-bit ones: both step through the source in 12.20 fixed point (a source coordinate
// times 2^20), held in 64 bits so that large images and tiny scales cannot overflow.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graphics/BlitGeometry.h"
#include "platform/graphics/PixelBlend.h"
#include "platform/graphics/PixelLoops32.h"
#include "platform/graphics/RowKernels32.h"
#include "platform/graphics/SurfaceLock.h"

namespace {

// Being a power of two, this is exact as a float too, so casting it loses nothing.
constexpr double kOne = 1048576.0;

// Float to int32 rounding towards zero, held inside the range (NaN gives 0).
int32_t Truncate(double value) {
  if (std::isnan(value)) return 0;
  // The clamp must come before the cast, because converting a double outside the int32 range is
  // undefined.
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

int64_t Truncate64(double value) {
  if (std::isnan(value)) return 0;
  // The largest int64 has no exact double and would round up to 2^63, one past what the cast can
  // take, so the limit stays at 2^62. A cosine of 1 at scale 1e-15 gives a step of about 1.05e21
  // and is held here.
  constexpr double kLimit = 4611686018427387904.0;  // 2^62
  return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

// What the 32-bit blits read: the image's pixels with the source rectangle cut to it.
struct Source : SourceArea {
  // Borrowed from the image, so valid while the caller holds the image's lock.
  const uint32_t* pixels;
  // In bytes, which is why Row steps through a byte pointer.
  int32_t pitch;

  const uint32_t* Row(int32_t y) const {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                             static_cast<size_t>(y) * pitch);
  }
  uint32_t At(int32_t x, int32_t y) const { return Row(y)[x]; }
};

// A colour sample and the alpha it goes in with (0 leaves the target alone).
struct Sample {
  // The top byte has no fixed meaning: Nearest leaves the source's alpha there, Bilinear leaves 0.
  uint32_t colour;
  int32_t alpha;
};

// Puts a sample into the target pixel by the blit's form.
inline void Put(uint32_t* target, const Sample& sample, BlitForm form, bool smooth) {
  switch (form) {
    // The opaque form ignores sample.alpha, so even a sample with alpha 0 replaces the target's
    // colour.
    case BlitForm::kOpaque:
      *target = ReplaceColour(*target, sample.colour);
      return;
    case BlitForm::kConstantAlpha:
      *target = BlendColour(*target, sample.colour, sample.alpha);
      return;
    case BlitForm::kPerPixelAlpha:
      if (smooth) {
        // Smooth samples snap at both ends: up to 5 is dropped, 251 and more replaces the colour
        // outright, and 6 to 250 is blended.
        if (sample.alpha <= 5) return;
        *target = sample.alpha > 250 ? ReplaceColour(*target, sample.colour)
                                     : BlendColour(*target, sample.colour, sample.alpha);
      } else if (sample.alpha != 0) {
        *target = BlendColour(*target, sample.colour, sample.alpha);
      }
      return;
  }
}

// A run of nearest samples put into the target by the blit's form.
void PutRun(uint32_t* target, const uint32_t* samples, int32_t count, BlitForm form,
            int32_t alpha) {
  const RowKernels32& kernels = RowKernels();
  switch (form) {
    case BlitForm::kOpaque:
      kernels.copyColour(target, samples, count);
      return;
    case BlitForm::kConstantAlpha:
      kernels.blendEachByAlpha(target, samples, count, alpha);
      return;
    case BlitForm::kPerPixelAlpha:
      kernels.blendEachByImageAlpha(target, samples, count, alpha);
      return;
  }
}

// The nearest sample at (su, sv).
inline Sample Nearest(const Source& source, int32_t su, int32_t sv, BlitForm form, int32_t alpha) {
  const uint32_t pixel = source.At(su, sv);
  if (form == BlitForm::kPerPixelAlpha) {
    // Shifting instead of dividing by 255 makes 255 * 255 come out as 65025 >> 8 = 254, so an
    // opaque pixel at full alpha still lies above the 250 where Put replaces instead of blending.
    return {pixel, static_cast<int32_t>(pixel >> 24) * alpha >> 8};
  }
  return {pixel, alpha};
}

// The fraction of a 12.20 coordinate, as the blits' floats see it.
inline float Fraction(int64_t fixed) {
  // A float keeps 24 significant bits, so the fraction gets coarser further into the image: near
  // source column 1000 it moves in steps of 2^-14.
  const float value = static_cast<float>(fixed) / static_cast<float>(kOne);
  float fraction = value - std::trunc(value);
  // std::trunc goes towards zero, so a negative fraction is moved up to count from the floor:
  // -1.25 leaves -0.25 and becomes 0.75, the distance from -2.
  if (fraction < 0.0f) fraction += 1.0f;
  return fraction;
}

// The bilinear sample between (su, sv) and (su + 1, sv + 1); nearest on the source
// rectangle's last column or row.
Sample Bilinear(const Source& source, int32_t su, int32_t sv, int64_t u, int64_t v, BlitForm form,
                int32_t alpha) {
  // The neighbours at su + 1 or sv + 1 would lie outside the cut rectangle here, and at the
  // image's edge outside its pixel memory.
  if (su == source.right - 1 || sv == source.bottom - 1) {
    return Nearest(source, su, sv, form, alpha);
  }
  const float fx = Fraction(u);
  const float fy = Fraction(v);
  const uint32_t p[4] = {source.At(su, sv), source.At(su + 1, sv), source.At(su, sv + 1),
                         source.At(su + 1, sv + 1)};
  // The weights add up to 1: fx = 0.25 and fy = 0.5 give 0.375, 0.125, 0.375 and 0.125.
  const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  if (form == BlitForm::kPerPixelAlpha) {
    int32_t wa[4];
    int32_t total = 0;
    for (int i = 0; i < 4; ++i) {
      // Weighting by alpha keeps the colour of fully transparent neighbours out of the sample.
      // Each share is cut to a whole number, so four opaque pixels with the weights 0.375, 0.125,
      // 0.375, 0.125 total 95 + 31 + 95 + 31 = 252; at alpha 255 that becomes 251, which Put still
      // treats as opaque.
      wa[i] = static_cast<int32_t>(w[i] * static_cast<float>(p[i] >> 24));
      total += wa[i];
    }
    uint32_t colour = 0;
    for (int32_t shift = 0; shift <= 16; shift += 8) {
      int32_t sum = 0;
      for (int i = 0; i < 4; ++i) sum += static_cast<int32_t>((p[i] >> shift) & 0xFF) * wa[i];
      colour |= static_cast<uint32_t>(std::clamp(sum >> 8, 0, 255)) << shift;
    }
    return {colour, total * alpha >> 8};
  }
  uint32_t colour = 0;
  // The other two forms ignore the source's alpha byte. The weighted mean is cut to a whole number
  // once, after the four parts are added.
  for (int32_t shift = 0; shift <= 16; shift += 8) {
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) sum += w[i] * static_cast<float>((p[i] >> shift) & 0xFF);
    colour |= static_cast<uint32_t>(std::clamp(static_cast<int32_t>(sum), 0, 255)) << shift;
  }
  return {colour, alpha};
}

// The image's pixels and the source rectangle cut to it; false when nothing is left.
bool MakeSource(Surface* image, int32_t sx, int32_t sy, int32_t sw, int32_t sh, Source* source) {
  // Both blits call this with the image already locked. On false the pixel fields stay unset, so
  // the Source must not be read.
  if (!MakeSourceArea(image->GetWidth(), image->GetHeight(), sx, sy, sw, sh, source)) return false;
  source->pixels = static_cast<const uint32_t*>(image->GetPixels());
  source->pitch = image->GetPitch();
  return true;
}

// Box of the points (u, v) of `corners` mapped to the screen.
struct Box {
  float minX, minY, maxX, maxY;
};
// Each point is turned by (c, s), scaled by b and then moved by (x, y). With c = 0, s = 1 and b =
// 2 the corner (10, 0) lands on (x, y + 20).
Box MapBox(const float (*corners)[2], float x, float y, float c, float s, float b) {
  Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (int i = 0; i < 4; ++i) {
    const float u = corners[i][0];
    const float v = corners[i][1];
    const float px = x + (u * c - v * s) * b;
    const float py = y + (u * s + v * c) * b;
    box.minX = std::min(box.minX, px);
    box.maxX = std::max(box.maxX, px);
    box.minY = std::min(box.minY, py);
    box.maxY = std::max(box.maxY, py);
  }
  return box;
}

// The rectangle scanned by the rotated blit: the box of the whole image (as the
// placement rule defines it) inside the clip and the surface, narrowed to the pixels
// near the source rectangle's own box, which are the only ones that can sample it.
Rect RotatedScanArea(int32_t imageWidth, int32_t imageHeight, const SourceArea& source, int32_t sx,
                     int32_t sy, int32_t targetWidth, int32_t targetHeight, const Rect& clip,
                     int32_t x, int32_t y, double c, double s, double scale) {
  const auto W = static_cast<float>(imageWidth);
  const auto H = static_cast<float>(imageHeight);
  const float imageCorners[4][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  const auto fc = static_cast<float>(c);
  const auto fs = static_cast<float>(s);
  const auto fb = static_cast<float>(scale);
  const Box box = MapBox(imageCorners, fx, fy, fc, fs, fb);
  // Position and size are truncated separately: a box from 10.6 to 20.4 starts at 10 with width 9,
  // so columns 10 to 18 are scanned.
  const Rect whole{Truncate(box.minX), Truncate(box.minY), Truncate(box.maxX - box.minX),
                   Truncate(box.maxY - box.minY)};
  Rect area = IntersectRect(IntersectRect(whole, clip), Rect{0, 0, targetWidth, targetHeight});

  // The placement puts the requested corner (sx, sy) at (x, y), so the cut rectangle is measured
  // from there. With sx = -10 cut to left = 0, l is 10.
  const auto l = static_cast<float>(source.left - sx);
  const auto t = static_cast<float>(source.top - sy);
  const auto r = static_cast<float>(source.right - sx);
  const auto btm = static_cast<float>(source.bottom - sy);
  const float sourceCorners[4][2] = {{l, t}, {r, t}, {r, btm}, {l, btm}};
  const Box near = MapBox(sourceCorners, fx, fy, fc, fs, fb);
  // Two pixels for the rounding of the placement, plus what the truncated 12.20 steps
  // can drift over the longest walk at this scale.
  const float extent = std::fabs(fx) + std::fabs(fy) + static_cast<float>(targetWidth) +
                       static_cast<float>(targetHeight);
  // A truncated step is off by less than 2^-20 of a source pixel, which the scale magnifies on the
  // screen. An extent of 4000 at scale 100 gives a margin of about 2.76.
  const float kMargin = 2.0f + 2.0f * std::fabs(fb) * extent / static_cast<float>(kOne);
  // The floor moves negative edges outwards, where truncation alone would move them inwards: -5.5
  // becomes -6, not -5. The extra 2 in the size makes up for the rounding at both ends.
  const Rect reach{Truncate(std::floor(near.minX - kMargin)),
                   Truncate(std::floor(near.minY - kMargin)),
                   Truncate(near.maxX - near.minX + 2 * kMargin + 2),
                   Truncate(near.maxY - near.minY + 2 * kMargin + 2)};
  return IntersectRect(area, reach);
}

}  // namespace

// Right and bottom are exclusive. A request with sx = -4 and sw = 10 on an image 8 wide gives left
// 0 and right 6. The planners still take the uncut sx and sy, so cutting does not shift the
// picture.
bool MakeSourceArea(int32_t width, int32_t height, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                    SourceArea* area) {
  const Rect usable = IntersectRect(Rect{sx, sy, sw, sh}, Rect{0, 0, width, height});
  if (sw <= 0 || sh <= 0 || usable.IsEmpty()) return false;
  area->left = usable.x;
  area->top = usable.y;
  area->right = usable.x + usable.width;
  area->bottom = usable.y + usable.height;
  return true;
}

bool PlanRotation(int32_t imageWidth, int32_t imageHeight, const SourceArea& source, int32_t sx,
                  int32_t sy, int32_t targetWidth, int32_t targetHeight, const Rect& clip,
                  int32_t x, int32_t y, int32_t pivotX, int32_t pivotY, double angle, double scale,
                  RotationPlan* plan) {
  // The steps below divide by the scale, so zero is refused. A negative scale passes.
  if (!std::isfinite(angle) || !std::isfinite(scale) || scale == 0.0) return false;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Finds where the unrotated origin must go for the pivot to land on (x + pivotX, y + pivotY).
  // With x = 100, y = 50, pivot (10, 0), a quarter turn and scale 1, the origin is (110, 40), and
  // the turned pivot lies 10 below it at (110, 50).
  plan->x = Truncate(static_cast<double>(x) + pivotX - Truncate((pivotX * c - pivotY * s) * scale));
  plan->y = Truncate(static_cast<double>(y) + pivotY - Truncate((pivotX * s + pivotY * c) * scale));
  plan->area = RotatedScanArea(imageWidth, imageHeight, source, sx, sy, targetWidth, targetHeight,
                               clip, plan->x, plan->y, c, s, scale);
  // These steps run from screen to source, hence the division: at angle 0 and scale 2, du is
  // 524288, half a source pixel per screen pixel.
  plan->du = Truncate64(c / scale * kOne);
  plan->dv = Truncate64(s / scale * kOne);
  return !plan->area.IsEmpty();
}

bool PlanScale(const SourceArea& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
               int32_t targetWidth, int32_t targetHeight, int32_t x, int32_t y, int32_t w,
               int32_t h, const Rect& clip, ScalePlan* plan) {
  if (w <= 0 || h <= 0) return false;
  const Rect area =
      IntersectRect(IntersectRect(Rect{x, y, w, h}, clip), Rect{0, 0, targetWidth, targetHeight});
  if (area.IsEmpty()) return false;
  plan->area = area;
  // The steps come from the requested sizes, not the cut ones, so clipping leaves the scale alone.
  // For sw = 100 and w = 300 the step is 349525.
  plan->stepX =
      std::llrint(static_cast<float>(sw) / static_cast<float>(w) * static_cast<float>(kOne));
  plan->stepY =
      std::llrint(static_cast<float>(sh) / static_cast<float>(h) * static_cast<float>(kOne));
  // Starts at the first visible column. With x = -5, area.x = 0, sx = 0 and a step of 524288,
  // startU is 2.5 source pixels.
  plan->startU = (int64_t{area.x} - x) * plan->stepX + (int64_t{sx} << kBlitFractionBits);
  plan->startV = (int64_t{area.y} - y) * plan->stepY + (int64_t{sy} << kBlitFractionBits);
  plan->columns.assign(static_cast<size_t>(area.width), 0);
  // An empty range to begin with. The step is not negative, so source columns do not decrease with
  // i and those inside the source form one unbroken run.
  plan->first = area.width;
  plan->last = 0;
  for (int32_t i = 0; i < area.width; ++i) {
    const int64_t su = (plan->startU + i * plan->stepX) >> kBlitFractionBits;
    // Clamping keeps a huge coordinate from wrapping into a valid-looking column; the range test
    // below uses the 64-bit value.
    plan->columns[i] = static_cast<int32_t>(std::clamp<int64_t>(su, INT32_MIN, INT32_MAX));
    if (su >= source.left && su < source.right) {
      plan->first = std::min(plan->first, i);
      plan->last = i + 1;
    }
  }
  return plan->first < plan->last;
}

void RotateBlit32(Surface* image, int32_t sx, int32_t sy, int32_t sw, int32_t sh, Surface* surface,
                  const Rect& clip, int32_t x, int32_t y, int32_t pivotX, int32_t pivotY,
                  bool smooth, double angle, double scale, BlitForm form, int32_t alpha) {
  if (!Is32Bit(image) || !Is32Bit(surface)) return;
  SurfaceLock imageLock(image);
  SurfaceLock surfaceLock(surface);
  Source source;
  RotationPlan plan;
  // The order matters: the pixels are fetched once both locks hold, and the plan needs the source
  // that MakeSource fills.
  if (!imageLock.locked() || !surfaceLock.locked() || !MakeSource(image, sx, sy, sw, sh, &source) ||
      !PlanRotation(image->GetWidth(), image->GetHeight(), source, sx, sy, surface->GetWidth(),
                    surface->GetHeight(), clip, x, y, pivotX, pivotY, angle, scale, &plan))
    return;
  std::vector<uint32_t> samples(smooth ? 0 : static_cast<size_t>(plan.area.width));
  const int32_t pitch = surface->GetPitch();
  uint32_t* row = Pixel32(surface, plan.area.x, plan.area.y);
  for (int32_t j = 0; j < plan.area.height; ++j, row = NextRow(row, pitch)) {
    // In the nearest case the first callback gathers samples by column and the second puts a
    // finished run into the row. Both buffers share the index i, so a run starts at the same
    // offset in each.
    WalkRotatedRow(
        plan, source, sx, sy, j,
        [&](int32_t i, int32_t su, int32_t sv, int64_t u, int64_t v) {
          if (smooth) {
            Put(row + i, Bilinear(source, su, sv, u, v, form, alpha), form, true);
          } else {
            samples[i] = source.At(su, sv);
          }
        },
        [&](int32_t start, int32_t end) {
          if (!smooth) PutRun(row + start, samples.data() + start, end - start, form, alpha);
        });
  }
}

void ScaleBlit32(Surface* image, int32_t sx, int32_t sy, int32_t sw, int32_t sh, Surface* surface,
                 int32_t x, int32_t y, int32_t w, int32_t h, const Rect& clip, bool smooth,
                 BlitForm form, int32_t alpha) {
  if (!Is32Bit(image) || !Is32Bit(surface)) return;
  SurfaceLock imageLock(image);
  SurfaceLock surfaceLock(surface);
  Source source;
  ScalePlan plan;
  if (!imageLock.locked() || !surfaceLock.locked() || !MakeSource(image, sx, sy, sw, sh, &source) ||
      !PlanScale(source, sx, sy, sw, sh, surface->GetWidth(), surface->GetHeight(), x, y, w, h,
                 clip, &plan))
    return;
  std::vector<uint32_t> samples(smooth ? 0 : static_cast<size_t>(plan.area.width));
  const int32_t pitch = surface->GetPitch();
  uint32_t* row = Pixel32(surface, plan.area.x, plan.area.y);
  for (int32_t j = 0; j < plan.area.height; ++j, row = NextRow(row, pitch)) {
    // A negative row means that nothing is drawn on this line; the loop header still moves the
    // target row on.
    const int32_t sv = plan.SourceRow(j, source);
    if (sv < 0) continue;
    if (!smooth) {
      // Nearest sampling gathers the row's samples, then puts them in as one run.
      const uint32_t* from = source.Row(sv);
      for (int32_t i = plan.first; i < plan.last; ++i) samples[i] = from[plan.columns[i]];
      PutRun(row + plan.first, samples.data() + plan.first, plan.last - plan.first, form, alpha);
      continue;
    }
    // Computed from the start for each row, not accumulated, so it agrees with the whole-number
    // steps of the plan.
    const int64_t v = plan.startV + j * plan.stepY;
    for (int32_t i = plan.first; i < plan.last; ++i) {
      // The samples that Bilinear takes as nearest at the source's edge also go through the smooth
      // thresholds, so edge and interior pixels follow the same rule.
      Put(row + i,
          Bilinear(source, plan.columns[i], sv, plan.startU + i * plan.stepX, v, form, alpha), form,
          true);
    }
  }
}
