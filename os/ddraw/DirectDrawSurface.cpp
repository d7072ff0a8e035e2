/*
 * Keeps a surface's pixels in one memory block, top row first, and copies between such blocks.
 * Lock hands out a pointer into the block and Blt works on it directly, with no mutex between
 * them; the lock depth is only counted and does not hold up a blit. While lost_ is set both calls
 * fail, until Restore clears it and leaves the pixels untouched.
 */
#include "os/ddraw/DirectDrawSurface.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "os/ddraw/DirectDrawClipper.h"
#include "os/ddraw/DirectDrawScript.h"

// 16 bits split as 5 red, 6 green and 5 blue; 32 bits hold 8 for each colour with alpha in the top
// byte.
DDPIXELFORMAT PixelFormatForDepth(uint32_t bitsPerPixel) {
  DDPIXELFORMAT format;
  if (bitsPerPixel == 16) {
    format = {16, 0xF800, 0x07E0, 0x001F, 0};
  } else if (bitsPerPixel == 32) {
    format = {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  }
  return format;
}

// Rows have no padding: 640 pixels at 16 bits give a pitch of 1280. The size is computed in size_t
// so the product does not wrap at 32 bits, and the pixels start as zero.
IDirectDrawSurface7::IDirectDrawSurface7(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                         uint32_t caps)
    : width_(width),
      height_(height),
      bitsPerPixel_(bitsPerPixel),
      caps_(caps),
      pitch_(static_cast<int32_t>(width * (bitsPerPixel / 8))),
      memory_(static_cast<size_t>(width) * height * (bitsPerPixel / 8), 0) {}

// Gives back the reference that SetClipper took.
IDirectDrawSurface7::~IDirectDrawSurface7() {
  if (clipper_ != nullptr) clipper_->Release();
}

uint32_t IDirectDrawSurface7::AddRef() { return ++count_; }

uint32_t IDirectDrawSurface7::Release() {
  uint32_t left = --count_;
  if (left == 0) delete this;
  return left;
}

void IDirectDrawSurface7::Describe(DDSURFACEDESC2* desc) const {
  desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc->dwWidth = width_;
  desc->dwHeight = height_;
  desc->lPitch = pitch_;
  desc->ddpfPixelFormat = PixelFormatForDepth(bitsPerPixel_);
  desc->ddsCaps.dwCaps = caps_;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* desc) {
  HRESULT result = TakeScriptedDirectDrawResult("GetSurfaceDesc");
  if (FAILED(result)) return result;
  if (desc == nullptr) return DDERR_INVALIDPARAMS;
  Describe(desc);
  return DD_OK;
}

HRESULT IDirectDrawSurface7::Lock(const RECT* rect, DDSURFACEDESC2* desc, uint32_t) {
  // Static, so that a call made per pixel does not build a string each time.
  static const std::string kLock = "Lock";
  HRESULT result = TakeScriptedHotDirectDrawResult(kLock);
  if (FAILED(result)) return result;
  if (desc == nullptr) return DDERR_INVALIDPARAMS;
  if (lost_) return DDERR_SURFACELOST;
  size_t offset = 0;
  if (rect != nullptr) {
    // Left and top are tested first, so right and bottom are known to be positive when cast to
    // unsigned.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        static_cast<uint32_t>(rect->right) > width_ ||
        static_cast<uint32_t>(rect->bottom) > height_)
      return DDERR_INVALIDPARAMS;
    // With a pitch of 200 at 16 bits, left 3 and top 2 give 2 * 200 + 3 * 2 = 406 bytes.
    offset = static_cast<size_t>(rect->top) * pitch_ +
             static_cast<size_t>(rect->left) * (bitsPerPixel_ / 8);
  }
  Describe(desc);
  // Must follow Describe, which overwrites the flags.
  desc->dwFlags |= DDSD_LPSURFACE;
  desc->lpSurface = memory_.data() + offset;
  // Locks may nest; each needs its own Unlock.
  ++lockDepth_;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::Unlock(const RECT*) {
  static const std::string kUnlock = "Unlock";
  HRESULT result = TakeScriptedHotDirectDrawResult(kUnlock);
  // A scripted failure leaves the depth as it is, so the surface still counts as locked.
  if (FAILED(result)) return result;
  if (lockDepth_.load() <= 0) return DDERR_INVALIDPARAMS;
  --lockDepth_;
  return DD_OK;
}

namespace {

// `rect` (or the whole surface) clipped to the surface; false when nothing is left.
bool ClipToSurface(const RECT* rect, uint32_t width, uint32_t height, RECT* clipped) {
  // On a surface 10 wide, left -5 and right 20 become 0 and 10.
  RECT whole{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  RECT given = rect != nullptr ? *rect : whole;
  clipped->left = std::max(given.left, 0);
  clipped->top = std::max(given.top, 0);
  clipped->right = std::min(given.right, whole.right);
  clipped->bottom = std::min(given.bottom, whole.bottom);
  return clipped->left < clipped->right && clipped->top < clipped->bottom;
}

}  // namespace

HRESULT IDirectDrawSurface7::Blt(const RECT* destRect, IDirectDrawSurface7* source,
                                 const RECT* sourceRect, uint32_t) {
  HRESULT result = TakeScriptedDirectDrawResult("Blt");
  if (FAILED(result)) return result;
  if (lost_) return DDERR_SURFACELOST;
  if (source == nullptr || source->bitsPerPixel_ != bitsPerPixel_) return DDERR_INVALIDPARAMS;
  RECT whole{0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)};
  RECT wholeSource{0, 0, static_cast<int32_t>(source->width_),
                   static_cast<int32_t>(source->height_)};
  RECT dest = destRect != nullptr ? *destRect : whole;
  RECT from = sourceRect != nullptr ? *sourceRect : wholeSource;
  // Widened to 64 bits first, since the difference of two far-apart 32-bit edges could overflow.
  int64_t destWidth = int64_t{dest.right} - dest.left;
  int64_t destHeight = int64_t{dest.bottom} - dest.top;
  int64_t fromWidth = int64_t{from.right} - from.left;
  int64_t fromHeight = int64_t{from.bottom} - from.top;
  // An empty or reversed rectangle succeeds without copying; nothing is mirrored.
  if (destWidth <= 0 || destHeight <= 0 || fromWidth <= 0 || fromHeight <= 0) return DD_OK;
  RECT clippedDest;
  if (!ClipToSurface(&dest, width_, height_, &clippedDest)) return DD_OK;
  const size_t bytes = bitsPerPixel_ / 8;
  for (int32_t y = clippedDest.top; y < clippedDest.bottom; ++y) {
    // Picks the nearest source row at or above the scaled position, measured from the unclipped
    // top so that clipping does not shift the picture. With dest.top -2 and 8 source rows onto 4,
    // row 0 reads source row (0 + 2) * 8 / 4 = 4.
    int64_t sy = from.top + (int64_t{y} - dest.top) * fromHeight / destHeight;
    // The source rectangle may reach outside its surface; rows with no source keep their old
    // pixels.
    if (sy < 0 || sy >= source->height_) continue;
    uint8_t* row = memory_.data() + static_cast<size_t>(y) * pitch_;
    const uint8_t* sourceRow = source->memory_.data() + static_cast<size_t>(sy) * source->pitch_;
    // Only the widths are compared: the height may still be scaled, through the choice of source
    // row above.
    if (fromWidth == destWidth) {
      // Unscaled rows (every frame's present) copy in one go.
      int64_t first = std::max<int64_t>(clippedDest.left, dest.left - from.left);
      int64_t end = std::min<int64_t>(clippedDest.right, dest.left - from.left + source->width_);
      if (first < end) {
        std::memcpy(row + static_cast<size_t>(first) * bytes,
                    sourceRow + static_cast<size_t>(from.left + (first - dest.left)) * bytes,
                    static_cast<size_t>(end - first) * bytes);
      }
      continue;
    }
    for (int32_t x = clippedDest.left; x < clippedDest.right; ++x) {
      // Going from 2 columns to 4 reads source columns 0, 0, 1, 1.
      int64_t sx = from.left + (int64_t{x} - dest.left) * fromWidth / destWidth;
      if (sx < 0 || sx >= source->width_) continue;
      std::memcpy(row + static_cast<size_t>(x) * bytes, sourceRow + static_cast<size_t>(sx) * bytes,
                  bytes);
    }
  }
  return DD_OK;
}

HRESULT IDirectDrawSurface7::Restore() {
  HRESULT result = TakeScriptedDirectDrawResult("Restore");
  if (FAILED(result)) return result;
  lost_ = false;
  return DD_OK;
}

HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* clipper) {
  HRESULT result = TakeScriptedDirectDrawResult("SetClipper");
  if (FAILED(result)) return result;
  // The new reference is taken before the old one is dropped, so setting the same clipper again
  // cannot free it when the surface holds its last reference. Null detaches the clipper.
  if (clipper != nullptr) clipper->AddRef();
  if (clipper_ != nullptr) clipper_->Release();
  clipper_ = clipper;
  return DD_OK;
}

// Neither scripted nor logged, so the primary's Blt can ask without using up a result.
HRESULT IDirectDrawSurface7::IsLost() const { return lost_ ? DDERR_SURFACELOST : DD_OK; }
