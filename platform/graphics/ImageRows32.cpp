/*
 * Runs a row operation down a rectangle of raw pixel memory. ImageRows and MaskRows check the
 * formats, take the locks, find the first row and step both pointers, while the public functions
 * supply just the work for one row. No loop tests a coordinate, so a rectangle reaching outside
 * either side would touch foreign memory. When a format or lock check fails, nothing is drawn and
 * the caller is not told.
 */
#include "platform/graphics/ImageRows32.h"

#include <cstring>

#include "platform/graphics/PixelBlend.h"
#include "platform/graphics/SurfaceLock.h"

namespace {

// Runs `row(target row, source row)` over h rows of two locked 32-bit surfaces.
template <class Row>
void ImageRows(Surface* target, Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy,
               int32_t h, Row row) {
  if (!Is32Bit(target) || !Is32Bit(image)) return;
  SurfaceLock imageLock(image);
  SurfaceLock targetLock(target);
  if (!imageLock.locked() || !targetLock.locked()) return;
  uint32_t* to = Pixel32(target, x, y);
  const uint32_t* from = Pixel32(image, sx, sy);
  for (int32_t j = 0; j < h; ++j) {
    row(to, from);
    // Each surface steps by its own pitch, as the two may differ in width.
    to = NextRow(to, target->GetPitch());
    from = NextRow(from, image->GetPitch());
  }
}

// Runs `row(target row, mask row)` over h rows of a locked surface and mask.
template <class Row>
void MaskRows(Surface* target, ChannelMask* mask, int32_t x, int32_t y, int32_t sx, int32_t sy,
              int32_t h, Row row) {
  // These tests come before the mask is locked, so leaving here needs no Unlock.
  if (!Is32Bit(target) || mask->GetBytes() == nullptr) return;
  if (!mask->Lock()) return;
  {
    // The inner scope releases the target before the mask is unlocked, and Unlock still runs when
    // the target cannot be locked.
    SurfaceLock targetLock(target);
    if (targetLock.locked()) {
      uint32_t* to = Pixel32(target, x, y);
      // The mask holds one byte per position with no padding between rows: width 64, sy = 2 and sx
      // = 5 give offset 133.
      const uint8_t* from = mask->GetBytes() + static_cast<size_t>(sy) * mask->GetWidth() + sx;
      for (int32_t j = 0; j < h; ++j) {
        row(to, from);
        to = NextRow(to, target->GetPitch());
        from += mask->GetWidth();
      }
    }
  }
  mask->Unlock();
}

}  // namespace

void DrawImageRows32(const RowKernels32& kernels, Surface* target, Surface* image, int32_t x,
                     int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t alpha) {
  const bool usesAlpha = image->UsesAlpha();
  ImageRows(target, image, x, y, sx, sy, h, [&](uint32_t* to, const uint32_t* from) {
    if (usesAlpha) {
      kernels.blendPerPixel(to, from, w, alpha);
    } else if (alpha == 255) {
      kernels.copyColour(to, from, w);
    } else {
      kernels.blendConstant(to, from, w, alpha);
    }
  });
}

void CopyImageRows32(Surface* target, Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy,
                     int32_t w, int32_t h) {
  ImageRows(target, image, x, y, sx, sy, h, [w](uint32_t* to, const uint32_t* from) {
    // memmove keeps a row correct when target and image are the same surface and the two spans
    // overlap.
    std::memmove(to, from, static_cast<size_t>(w) * 4);
  });
}

void FillMaskRows32(const RowKernels32& kernels, Surface* target, ChannelMask* mask, int32_t x,
                    int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, uint32_t colour,
                    int32_t alpha) {
  MaskRows(target, mask, x, y, sx, sy, h, [&](uint32_t* to, const uint8_t* from) {
    kernels.fillMask(to, from, w, colour, alpha);
  });
}

void ChannelRows32(ChannelRule rule, Surface* target, Surface* image, int32_t channel, int32_t x,
                   int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) {
  if (channel < 0 || channel > 3) return;
  const int32_t shift = ChannelShift(channel);
  const uint32_t bits = 0xFFu << shift;
  ImageRows(target, image, x, y, sx, sy, h, [=](uint32_t* to, const uint32_t* from) {
    for (int32_t i = 0; i < w; ++i) {
      // The bytes are compared in place: the other bits are 0 on both sides and the words are
      // unsigned, so the order is that of the bytes. With shift 8, 0x5000 against 0x3000 is taken
      // by kMax and left by kMin.
      const uint32_t s = from[i] & bits;
      const uint32_t d = to[i] & bits;
      const bool take = rule == ChannelRule::kCopy || (rule == ChannelRule::kMin && s < d) ||
                        (rule == ChannelRule::kMax && s > d);
      if (take) to[i] = (to[i] & ~bits) | s;
    }
  });
}

void MaskToChannelRows32(Surface* target, ChannelMask* mask, int32_t channel, int32_t x, int32_t y,
                         int32_t sx, int32_t sy, int32_t w, int32_t h) {
  // Tested before the shift is worked out, so a wrong channel number takes no lock either.
  if (channel < 0 || channel > 3) return;
  const int32_t shift = ChannelShift(channel);
  MaskRows(target, mask, x, y, sx, sy, h, [=](uint32_t* to, const uint8_t* from) {
    for (int32_t i = 0; i < w; ++i) to[i] = ReplaceByte(to[i], shift, from[i]);
  });
}
