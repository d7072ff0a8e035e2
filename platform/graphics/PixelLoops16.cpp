/*
 * Draws into 16-bit 5-6-5 surfaces and copies between them, their separate alpha planes and
 * channel masks. Pixel, rectangle, image and mask work runs through templates that check the
 * surfaces, take the locks and hand row pointers to a small function, which writes directly or
 * calls a row kernel. The rotated and stretched blits lock both surfaces, plan the visible area,
 * gather nearest samples into a row buffer and then put them down in runs. Row pointers are
 * fetched after locking and used only while the lock is held.
 */
#include "platform/graphics/PixelLoops16.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/graphics/BlitGeometry.h"
#include "platform/graphics/Bresenham.h"
#include "platform/graphics/PixelBlend16.h"
#include "platform/graphics/RowKernels16.h"
#include "platform/graphics/SurfaceLock.h"

namespace {

// A locked 16-bit surface's rows: colour words by the pitch, alpha bytes by the width.
struct Rows16 {
  // Takes the pixel address at construction, so build it only after the surface's lock has
  // succeeded, as the functions here do.
  explicit Rows16(Surface16* surface)
      : colours(static_cast<uint8_t*>(surface->GetPixels())),
        alpha(surface->GetAlphaPlane()),
        pitch(surface->GetPitch()),
        width(surface->GetWidth()) {}
  // The pitch counts bytes, so the row is found on the byte pointer before the cast, and x then
  // steps in 16-bit words. The size_t product keeps large offsets out of 32-bit arithmetic.
  uint16_t* Colour(int32_t x, int32_t y) const {
    return reinterpret_cast<uint16_t*>(colours + static_cast<size_t>(y) * pitch) + x;
  }
  // Null for every pixel when the surface has no alpha plane, so callers either test the result or
  // check the plane beforehand.
  uint8_t* Alpha(int32_t x, int32_t y) const {
    return alpha == nullptr ? nullptr : alpha + static_cast<size_t>(y) * width + x;
  }
  uint8_t* colours;
  uint8_t* alpha;
  int32_t pitch;
  int32_t width;
};

bool InSurface(Surface* surface, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < surface->GetWidth() && y < surface->GetHeight();
}

// Whether the 16-bit surface's memory holds its rows: the colour rows fit the pitch.
bool Usable(Surface16* surface) {
  // The pitch is in bytes and a pixel takes two, so a 100-pixel row needs at least 200. Null is
  // accepted and refused here, which lets callers pass the result of As16Bit straight in.
  return surface != nullptr && surface->GetPitch() >= 2 * surface->GetWidth();
}

// Runs `put(colour word, alpha byte or null)` on one pixel inside a 16-bit surface.
template <class Put>
void WithPixel(Surface* surface, int32_t x, int32_t y, Put put) {
  Surface16* target = As16Bit(surface);
  // The bounds are tested before locking, so a point outside the surface costs no lock.
  if (!Usable(target) || !InSurface(target, x, y)) return;
  SurfaceLock lock(target);
  if (!lock.locked()) return;
  const Rows16 rows(target);
  put(*rows.Colour(x, y), rows.Alpha(x, y));
}

// Runs `row(colour row, alpha row or null, y)` over the rectangle cut to the surface.
template <class Row>
void WithRect(Surface* surface, int32_t x, int32_t y, int32_t w, int32_t h, Row row) {
  Surface16* target = As16Bit(surface);
  if (!Usable(target)) return;
  // After the cut, each row starts at area.x and holds area.width pixels, so the row function
  // needs no bounds tests of its own.
  const Rect area = IntersectRect(Rect{x, y, w, h}, SurfaceRect(target));
  if (area.IsEmpty()) return;
  SurfaceLock lock(target);
  if (!lock.locked()) return;
  const Rows16 rows(target);
  for (int32_t j = area.y; j < area.y + area.height; ++j) {
    row(rows.Colour(area.x, j), rows.Alpha(area.x, j), area.width);
  }
}

// Runs `row(target rows, source rows)` over h rows of two locked 16-bit surfaces; the
// rectangles are already inside both.
template <class Row>
void ImageRows(Surface16* target, Surface16* source, int32_t x, int32_t y, int32_t sx, int32_t sy,
               int32_t h, Row row) {
  // Nothing is clipped here: x, y, sx, sy and h, and the width the row function uses, must already
  // fit both surfaces.
  if (!Usable(target) || !Usable(source)) return;
  SurfaceLock sourceLock(source);
  SurfaceLock targetLock(target);
  // A failure of either lock draws nothing, and leaving the function releases whichever one was
  // obtained.
  if (!sourceLock.locked() || !targetLock.locked()) return;
  const Rows16 to(target);
  const Rows16 from(source);
  for (int32_t j = 0; j < h; ++j) {
    row(to.Colour(x, y + j), to.Alpha(x, y + j), from.Colour(sx, sy + j), from.Alpha(sx, sy + j));
  }
}

// Runs `row(target colours, target alpha or null, mask bytes)` over h rows of a locked
// 16-bit surface and mask; the rectangles are already inside both.
template <class Row>
void MaskRows(Surface16* target, ChannelMask* mask, int32_t x, int32_t y, int32_t sx, int32_t sy,
              int32_t h, Row row) {
  // The mask is locked last in this test, so the early return never leaves it locked. Once Lock
  // succeeds, every path below reaches Unlock.
  if (!Usable(target) || mask->GetBytes() == nullptr || !mask->Lock()) return;
  {
    // The inner block ends the surface lock before the mask is unlocked, and a failed surface lock
    // still falls through to that Unlock.
    SurfaceLock lock(target);
    if (lock.locked()) {
      const Rows16 rows(target);
      for (int32_t j = 0; j < h; ++j) {
        row(rows.Colour(x, y + j), rows.Alpha(x, y + j),
            mask->GetBytes() + static_cast<size_t>(sy + j) * mask->GetWidth() + sx);
      }
    }
  }
  mask->Unlock();
}

// The value a channel write leaves in a pixel (channels 1 to 3 take `bits` of value).
uint16_t ChannelColour(uint16_t pixel, int32_t channel, uint32_t bits) {
  // Each case clears one field and inserts the masked bits. Channel 2 with bits 0x3F turns 0x0000
  // into 0x07E0, while bits 0 turns 0xFFFF into 0xF81F. A channel outside 1 to 3 blanks the whole
  // word.
  switch (channel) {
    case 1:
      return static_cast<uint16_t>((pixel & 0x07FF) | (bits & 0x1F) << 11);
    case 2:
      return static_cast<uint16_t>((pixel & 0xF81F) | (bits & 0x3F) << 5);
    case 3:
      return static_cast<uint16_t>((pixel & 0xFFE0) | (bits & 0x1F));
    default:
      return 0;
  }
}

// Channel 0 writes the alpha byte; the others the colour word.
void PutChannel(uint16_t& colour, uint8_t* alpha, int32_t channel, int32_t value, uint32_t bits) {
  // The value goes only to the alpha byte and the bits only to the colour word, so a caller can
  // give them different contents. Without an alpha plane a channel 0 write does nothing.
  if (channel == 0) {
    if (alpha != nullptr) *alpha = static_cast<uint8_t>(value);
  } else {
    colour = ChannelColour(colour, channel, bits);
  }
}

// Where the image's copy is read: the copy's pixels when it is a usable 16-bit surface.
struct Source16 : SourceArea {
  // Unset until the blit has locked and planned; it must point at the copy's rows before the first
  // sample is read.
  const Rows16* rows;
  uint16_t Colour(int32_t x, int32_t y) const { return *rows->Colour(x, y); }
  int32_t Alpha(int32_t x, int32_t y) const {
    // A copy without an alpha plane reads as fully opaque. With a canvas alpha of 255 the combined
    // alpha is then (255 x 255) >> 8 = 254.
    return rows->alpha == nullptr ? 255 : *rows->Alpha(x, y);
  }
};

// A row of nearest samples of the copy, put into the target as one run by the blit's
// form: copied, blended by the canvas alpha, or by (alpha byte x canvas alpha) >> 8.
class Samples16 {
 public:
  // Sized to the visible area's width. Indices count from the area's left edge, not from the
  // surface's, and the row pointer given to Put starts at that same edge.
  explicit Samples16(int32_t width)
      : colours_(static_cast<size_t>(width)), alphas_(static_cast<size_t>(width)) {}
  void Take(int32_t i, const Source16& source, int32_t su, int32_t sv) {
    colours_[i] = source.Colour(su, sv);
    alphas_[i] = static_cast<uint8_t>(source.Alpha(su, sv));
  }
  // Draws positions start <= i < end, all of which must have been filled by Take for this row or
  // kept from an earlier one. An empty run is dropped before any kernel sees its length.
  void Put(uint16_t* row, int32_t start, int32_t end, BlitForm form, int32_t alpha) const {
    if (start >= end) return;
    const RowKernels16& kernels = RowKernels16Set();
    const uint16_t* colours = colours_.data() + start;
    switch (form) {
      case BlitForm::kOpaque:
        std::memcpy(row + start, colours, static_cast<size_t>(end - start) * 2);
        return;
      case BlitForm::kConstantAlpha:
        kernels.blendConstant(row + start, colours, end - start, alpha);
        return;
      case BlitForm::kPerPixelAlpha:
        kernels.blendByScaledAlpha(row + start, colours, alphas_.data() + start, end - start,
                                   alpha);
        return;
    }
  }

 private:
  std::vector<uint16_t> colours_;
  std::vector<uint8_t> alphas_;
};

// Locks both surfaces for a transformed blit; false when either cannot be drawn.
struct BlitLocks {
  // Members are built in declaration order, so the copy is locked first and the target released
  // first. Both locks last for the whole blit.
  BlitLocks(Surface16* copy, Surface16* target) : copyLock(copy), targetLock(target) {}
  bool Locked() const { return copyLock.locked() && targetLock.locked(); }
  SurfaceLock copyLock;
  SurfaceLock targetLock;
};

}  // namespace

Surface16* As16Bit(Surface* surface) {
  // The cast alone is not enough: the bytes per pixel must also be 2, otherwise the surface is
  // treated as not 16-bit.
  Surface16* result = ObjectCast<Surface16>(surface);
  return result != nullptr && result->BytesPerPixel() == kPixelFormat16 ? result : nullptr;
}

void PlotPixel16(Surface* surface, int32_t x, int32_t y, uint16_t colour, int32_t alpha) {
  const int32_t a = std::clamp(alpha, 0, 255);
  WithPixel(surface, x, y, [colour, a](uint16_t& pixel, uint8_t*) {
    // Alpha 255 bypasses the blend because the shift loses a step on the way up: a red field going
    // from 0 to 31 would reach (31 x 255) >> 8 = 30.
    pixel = a == 255 ? colour : Blend565(pixel, colour, a);
  });
}

void BlendPixel16(Surface* surface, int32_t x, int32_t y, uint32_t colour, int32_t alpha) {
  const int32_t a = std::clamp(alpha, 0, 255);
  WithPixel(surface, x, y, [colour, a](uint16_t& pixel, uint8_t*) {
    // Only the low 16 bits of the colour count; the wider parameter matches the callback type.
    // Unlike PlotPixel16 there is no direct write at 255, so even full coverage goes through the
    // blend.
    pixel = Blend565(pixel, static_cast<uint16_t>(colour), a);
  });
}

void Line16(Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
            int32_t alpha) {
  // Blended lines lock and clip pixel by pixel through PlotPixel16. Its clamp also means an alpha
  // above 255 ends up as a plain write and one below 0 changes nothing.
  if (alpha != 255) {
    Bresenham(x1, y1, x2, y2, [surface, colour, alpha](int32_t x, int32_t y) {
      PlotPixel16(surface, x, y, colour, alpha);
    });
    return;
  }
  Surface16* target = As16Bit(surface);
  if (!Usable(target)) return;
  SurfaceLock lock(target);
  if (!lock.locked()) return;
  const Rows16 rows(target);
  Bresenham(x1, y1, x2, y2, [&](int32_t x, int32_t y) {
    // The line is walked from end to end without clipping, so each point is tested and the parts
    // outside the surface are skipped.
    if (InSurface(target, x, y)) *rows.Colour(x, y) = colour;
  });
}

void SetChannel16(Surface* surface, int32_t channel, int32_t value, int32_t x, int32_t y) {
  WithPixel(surface, x, y, [channel, value](uint16_t& colour, uint8_t* alpha) {
    // The zero passed as bits makes channels 1 to 3 ignore the value: channel 1 turns 0xFFFF into
    // 0x07FF whatever the value is.
    PutChannel(colour, alpha, channel, value, 0);
  });
}

void ChannelLine16(Surface* surface, int32_t channel, int32_t value, int32_t x1, int32_t y1,
                   int32_t x2, int32_t y2) {
  Bresenham(x1, y1, x2, y2, [surface, channel, value](int32_t x, int32_t y) {
    SetChannel16(surface, channel, value, x, y);
  });
}

void FillChannelRect16(Surface* surface, int32_t channel, int32_t value, int32_t x, int32_t y,
                       int32_t w, int32_t h) {
  // ChannelColour keeps only the field's low bits, so a value of 200 on the red channel is stored
  // as 200 & 0x1F = 8.
  const auto bits = static_cast<uint32_t>(value);
  WithRect(surface, x, y, w, h,
           [channel, value, bits](uint16_t* colours, uint8_t* alpha, int32_t count) {
             if (channel == 0) {
               if (alpha != nullptr) std::memset(alpha, value & 0xFF, static_cast<size_t>(count));
               return;
             }
             for (int32_t i = 0; i < count; ++i)
               colours[i] = ChannelColour(colours[i], channel, bits);
           });
}

void FillRect16(Surface* surface, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour,
                int32_t alpha) {
  const RowKernels16& kernels = RowKernels16Set();
  const int32_t a = std::clamp(alpha, 0, 255);
  auto fill = [&kernels, colour, a](uint16_t* row, uint8_t*, int32_t count) {
    if (a == 255) {
      kernels.fillColour(row, count, colour);
    } else {
      kernels.blendColour(row, count, colour, a);
    }
  };
  Surface16* target = As16Bit(surface);
  // A pitch of exactly two bytes per pixel means that the next row starts right after the last
  // pixel of this one, which the single-run fill below depends on.
  if (target != nullptr && target->GetPitch() == 2 * target->GetWidth()) {
    const Rect area = IntersectRect(Rect{x, y, w, h}, SurfaceRect(target));
    // The cut rectangle must span the full width, or a joined run would overwrite pixels beside
    // it. A single row gains nothing and takes the ordinary path.
    if (area.x == 0 && area.width == target->GetWidth() && area.height > 1) {
      // Whole rows of a surface without row padding are one run.
      WithRect(surface, 0, area.y, area.width, 1,
               [&](uint16_t* row, uint8_t* alpha, int32_t count) {
                 // Only one row is requested, so the count is its width; multiplying by the height
                 // reaches the rest. For 320 x 10 that is one kernel call over 3200 pixels.
                 fill(row, alpha, count * area.height);
               });
      return;
    }
  }
  WithRect(surface, x, y, w, h, fill);
}

void FillSpan16(Surface* surface, int32_t x1, int32_t x2, int32_t y, uint16_t colour) {
  if (x1 >= x2) return;
  // The difference is taken in 64 bits because it can exceed 32: from -2000000000 to 2000000000 it
  // is 4000000000, which is then held to INT32_MAX.
  const auto length = static_cast<int32_t>(std::min<int64_t>(int64_t{x2} - x1, INT32_MAX));
  FillRect16(surface, x1, y, length, 1, colour, 255);
}

void DrawImageRows16(Surface16* target, Surface16* copy, bool usesAlpha, int32_t x, int32_t y,
                     int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t alpha) {
  const RowKernels16& kernels = RowKernels16Set();
  // Without an alpha plane the source alpha rows are null, so the draw falls back to the
  // constant-alpha branches, which never touch them.
  usesAlpha = usesAlpha && copy->GetAlphaPlane() != nullptr;
  ImageRows(target, copy, x, y, sx, sy, h,
            [&](uint16_t* to, uint8_t*, const uint16_t* from, const uint8_t* fromAlpha) {
              if (!usesAlpha) {
                if (alpha == 255) {
                  // The target and the copy may be the same surface, and memmove keeps a row
                  // correct when its two ranges overlap.
                  std::memmove(to, from, static_cast<size_t>(w) * 2);
                } else {
                  kernels.blendConstant(to, from, w, alpha);
                }
              } else if (alpha == 255) {
                // At canvas alpha 255 the plane's bytes are used as they are; scaling would lower
                // them, 255 becoming 254.
                kernels.blendByAlpha(to, from, fromAlpha, w);
              } else {
                kernels.blendByScaledAlpha(to, from, fromAlpha, w, alpha);
              }
            });
}

void CopyImageRows16(Surface16* target, Surface16* copy, int32_t x, int32_t y, int32_t sx,
                     int32_t sy, int32_t w, int32_t h) {
  ImageRows(target, copy, x, y, sx, sy, h,
            [w](uint16_t* to, uint8_t* toAlpha, const uint16_t* from, const uint8_t* fromAlpha) {
              std::memmove(to, from, static_cast<size_t>(w) * 2);
              // The colours are copied in any case; alpha bytes move only when both surfaces have
              // a plane to read from and write to.
              if (toAlpha != nullptr && fromAlpha != nullptr) {
                std::memmove(toAlpha, fromAlpha, static_cast<size_t>(w));
              }
            });
}

void FillMaskRows16(Surface16* target, ChannelMask* mask, int32_t x, int32_t y, int32_t sx,
                    int32_t sy, int32_t w, int32_t h, uint16_t colour, int32_t alpha) {
  const RowKernels16& kernels = RowKernels16Set();
  MaskRows(target, mask, x, y, sx, sy, h, [&](uint16_t* to, uint8_t*, const uint8_t* bytes) {
    kernels.fillMask(to, bytes, w, colour, alpha);
  });
}

namespace {

// Combines w source bytes into w target bytes by the rule.
void CombineBytes(ChannelRule rule, uint8_t* to, const uint8_t* from, int32_t w) {
  // The target bytes are both input and output for kMin and kMax: 200 in the target and 80 in the
  // source give 80 under kMin and 200 under kMax.
  for (int32_t i = 0; i < w; ++i) {
    switch (rule) {
      case ChannelRule::kCopy:
        to[i] = from[i];
        break;
      case ChannelRule::kMin:
        to[i] = std::min(to[i], from[i]);
        break;
      case ChannelRule::kMax:
        to[i] = std::max(to[i], from[i]);
        break;
    }
  }
}

}  // namespace

void AlphaPlaneRows16(ChannelRule rule, Surface16* target, Surface16* source, int32_t x, int32_t y,
                      int32_t sx, int32_t sy, int32_t w, int32_t h) {
  // CombineBytes does not test its pointers, so both planes must exist before any row is handed to
  // it.
  if (target->GetAlphaPlane() == nullptr || source->GetAlphaPlane() == nullptr) return;
  ImageRows(target, source, x, y, sx, sy, h,
            [rule, w](uint16_t*, uint8_t* to, const uint16_t*, const uint8_t* from) {
              CombineBytes(rule, to, from, w);
            });
}

void MaskToAlphaPlane16(Surface16* target, ChannelMask* mask, int32_t x, int32_t y, int32_t sx,
                        int32_t sy, int32_t w, int32_t h) {
  // The mask's bytes have nowhere to go without a target plane, and the check keeps a null row
  // from CombineBytes.
  if (target->GetAlphaPlane() == nullptr) return;
  MaskRows(target, mask, x, y, sx, sy, h, [w](uint16_t*, uint8_t* to, const uint8_t* bytes) {
    CombineBytes(ChannelRule::kCopy, to, bytes, w);
  });
}

void RotateBlit16(Surface16* copy, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                  Surface16* target, const Rect& clip, int32_t x, int32_t y, int32_t pivotX,
                  int32_t pivotY, double angle, double scale, BlitForm form, int32_t alpha) {
  if (!Usable(copy) || !Usable(target)) return;
  BlitLocks locks(copy, target);
  Source16 source;
  RotationPlan plan;
  // The order matters: the locks come first, then the source area is filled in, and the plan is
  // worked out from that area. A failure at any step returns with nothing drawn, and the locks are
  // released on the way out.
  if (!locks.Locked() ||
      !MakeSourceArea(copy->GetWidth(), copy->GetHeight(), sx, sy, sw, sh, &source) ||
      !PlanRotation(copy->GetWidth(), copy->GetHeight(), source, sx, sy, target->GetWidth(),
                    target->GetHeight(), clip, x, y, pivotX, pivotY, angle, scale, &plan))
    return;
  const Rows16 from(copy);
  const Rows16 to(target);
  source.rows = &from;
  // One buffer serves all rows; each row's samples replace those of the row before.
  Samples16 samples(plan.area.width);
  for (int32_t j = 0; j < plan.area.height; ++j) {
    uint16_t* row = to.Colour(plan.area.x, plan.area.y + j);
    // The first function stores a sample at position i of the row, the second draws a finished run
    // of them. Both use positions relative to plan.area.x, where the row pointer starts.
    WalkRotatedRow(
        plan, source, sx, sy, j,
        [&](int32_t i, int32_t su, int32_t sv, int64_t, int64_t) {
          samples.Take(i, source, su, sv);
        },
        [&](int32_t start, int32_t end) { samples.Put(row, start, end, form, alpha); });
  }
}

void ScaleBlit16(Surface16* copy, int32_t sx, int32_t sy, int32_t sw, int32_t sh, Surface16* target,
                 int32_t x, int32_t y, int32_t w, int32_t h, const Rect& clip, BlitForm form,
                 int32_t alpha) {
  if (!Usable(copy) || !Usable(target)) return;
  BlitLocks locks(copy, target);
  Source16 source;
  ScalePlan plan;
  if (!locks.Locked() ||
      !MakeSourceArea(copy->GetWidth(), copy->GetHeight(), sx, sy, sw, sh, &source) ||
      !PlanScale(source, sx, sy, sw, sh, target->GetWidth(), target->GetHeight(), x, y, w, h, clip,
                 &plan))
    return;
  const Rows16 from(copy);
  const Rows16 to(target);
  source.rows = &from;
  Samples16 samples(plan.area.width);
  // No real source row is negative, so the first row drawn always gathers its samples.
  int32_t gathered = -1;
  for (int32_t j = 0; j < plan.area.height; ++j) {
    const int32_t sv = plan.SourceRow(j, source);
    // A negative source row means there is nothing to draw on this target row; the samples
    // gathered earlier stay valid for later rows.
    if (sv < 0) continue;
    // Rows that sample the same source row take the same samples.
    if (sv != gathered) {
      // Fills the same range, plan.first up to but not including plan.last, that Put draws below.
      // When two target rows in succession map to source row 7, the second skips this loop.
      for (int32_t i = plan.first; i < plan.last; ++i) samples.Take(i, source, plan.columns[i], sv);
      gathered = sv;
    }
    samples.Put(to.Colour(plan.area.x, plan.area.y + j), plan.first, plan.last, form, alpha);
  }
}
