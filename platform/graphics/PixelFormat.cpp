/*
 * Describes pixel layouts by channel masks and packs 8-bit-per-channel colours into them. Compute
 * derives each channel's loss and shift from its mask, and PackColor relies on those values, so a
 * change to a mask needs another Compute before packing.
 */
#include "platform/graphics/PixelFormat.h"

#include <bit>

namespace {

void ComputeChannel(uint32_t mask, int32_t* loss, int32_t* shift) {
  *loss = 8;
  *shift = 0;
  // The bit counts below would give a zero mask a shift of 32, so an absent channel keeps loss 8
  // and shift 0 and packs to nothing.
  if (mask == 0) return;
  // The mask's set bits are taken as one unbroken run. For 0x07E0, low is 5 and high is 10, so the
  // shift is 5 and the loss is 8 - 6 = 2.
  int32_t low = std::countr_zero(mask);
  int32_t high = 31 - std::countl_zero(mask);
  *shift = low;
  *loss = 8 - (high - low + 1);
}

uint32_t PackChannel(uint32_t value, int32_t loss, int32_t shift, uint32_t mask) {
  // Losses above 8 or below 0 only come from hand-filled records; keep the shifts defined.
  uint32_t kept = loss >= 0 && loss < 32 ? value >> loss : 0;
  return shift >= 0 && shift < 32 ? (kept << shift) & mask : 0;
}

}  // namespace

void PixelFormat::Compute() {
  ComputeChannel(alphaMask, &alphaLoss, &alphaShift);
  ComputeChannel(redMask, &redLoss, &redShift);
  ComputeChannel(greenMask, &greenLoss, &greenShift);
  ComputeChannel(blueMask, &blueLoss, &blueShift);
}

uint32_t PixelFormat::PackColor(uint32_t color) const {
  return PackChannel(color >> 24, alphaLoss, alphaShift, alphaMask) |
         PackChannel((color >> 16) & 0xFF, redLoss, redShift, redMask) |
         PackChannel((color >> 8) & 0xFF, greenLoss, greenShift, greenMask) |
         PackChannel(color & 0xFF, blueLoss, blueShift, blueMask);
}

PixelFormat PixelFormat::Rgb565() {
  PixelFormat format;
  format.type = kPixelFormat16;
  format.redMask = 0xF800;
  format.greenMask = 0x07E0;
  format.blueMask = 0x001F;
  format.Compute();
  return format;
}

PixelFormat PixelFormat::Argb8888() {
  PixelFormat format;
  format.type = kPixelFormat32;
  format.alphaMask = 0xFF000000u;
  format.redMask = 0x00FF0000;
  format.greenMask = 0x0000FF00;
  format.blueMask = 0x000000FF;
  format.Compute();
  return format;
}
