/*
 * Reads and writes one byte of each 32-bit pixel, so that a single channel can be filled, copied
 * or merged by maximum. The single-pixel calls check the format, take the lock and go through Read
 * and Write, which test position and channel number themselves. The rectangle copies meet in
 * Transfer, which locks both surfaces and leaves the choice of the new value to a small function.
 * Filling goes another way: the rectangle is cut to the view and handed on whole.
 */
#include "platform/graphics/ImageChannel.h"

#include <algorithm>

#include "platform/graphics/PixelBlend.h"
#include "platform/graphics/PixelLoops32.h"
#include "platform/graphics/SurfaceLock.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ImageChannel, Object)

namespace {

bool IsChannel(int32_t channel) { return channel >= 0 && channel <= 3; }

// The pixel (x, y) of a locked 32-bit surface, or null outside it.
uint32_t* PixelOrNull(Surface* surface, int64_t x, int64_t y) {
  // The coordinates are 64-bit so that Transfer's sums arrive here unwrapped; after this test they
  // fit the narrowing casts.
  if (x < 0 || y < 0 || x >= surface->GetWidth() || y >= surface->GetHeight()) return nullptr;
  return Pixel32(surface, static_cast<int32_t>(x), static_cast<int32_t>(y));
}

int32_t Read(Surface* surface, int32_t channel, int64_t x, int64_t y) {
  const uint32_t* pixel = PixelOrNull(surface, x, y);
  // A source view with a channel number outside 0 to 3 therefore reads as zeros, and CopyFrom
  // writes those zeros.
  if (pixel == nullptr || !IsChannel(channel)) return 0;
  return static_cast<int32_t>((*pixel >> ChannelShift(channel)) & 0xFF);
}

void Write(Surface* surface, int32_t channel, int64_t x, int64_t y, int32_t value) {
  uint32_t* pixel = PixelOrNull(surface, x, y);
  if (pixel == nullptr || !IsChannel(channel)) return;
  *pixel = ReplaceByte(*pixel, ChannelShift(channel), static_cast<uint32_t>(value));
}

}  // namespace

// The view size is taken once, here. Without a surface it is 0 by 0, which makes every fill empty.
ImageChannel::ImageChannel(Surface* surface, int32_t channel)
    : surface_(surface),
      width_(surface != nullptr ? surface->GetWidth() : 0),
      height_(surface != nullptr ? surface->GetHeight() : 0),
      channel_(channel) {}

ImageChannel::~ImageChannel() = default;

void ImageChannel::Fill(int32_t value) { FillRect(x_, y_, width_, height_, value); }

void ImageChannel::SetValue(int32_t x, int32_t y, int32_t value) {
  if (!Is32Bit(surface_.get())) return;
  SurfaceLock lock(surface_.get());
  if (lock.locked()) Write(surface_.get(), channel_, x, y, value);
}

int32_t ImageChannel::GetValue(int32_t x, int32_t y) {
  if (!Is32Bit(surface_.get())) return 0;
  SurfaceLock lock(surface_.get());
  return lock.locked() ? Read(surface_.get(), channel_, x, y) : 0;
}

void ImageChannel::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t value) {
  const Rect area = IntersectRect(Rect{x, y, w, h}, Rect{x_, y_, width_, height_});
  // An empty view stops here, before the surface pointer is passed on.
  if (area.IsEmpty() || !IsChannel(channel_)) return;
  FillChannelRect32(surface_.get(), channel_, value, area.x, area.y, area.width, area.height);
}

template <class Combine>
void ImageChannel::Transfer(ImageChannel* other, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                            int32_t w, int32_t h, Combine combine) {
  if (other == nullptr || !Is32Bit(surface_.get()) || !Is32Bit(other->surface_.get())) return;
  Surface* from = other->surface_.get();
  // Only the source positions inside the other surface can be read.
  const Rect area = IntersectRect(Rect{sx, sy, w, h}, SurfaceRect(from));
  if (area.IsEmpty()) return;
  SurfaceLock fromLock(from);
  SurfaceLock toLock(surface_.get());
  if (!fromLock.locked() || !toLock.locked()) return;
  for (int32_t y = area.y; y < area.y + area.height; ++y) {
    for (int32_t x = area.x; x < area.x + area.width; ++x) {
      // The offset is taken from the uncut sx, so the remaining pixels keep their places: with sx
      // = -3 and dx = 10, source column 0 goes to column 13.
      const int64_t tx = int64_t{x} + dx - sx;
      const int64_t ty = int64_t{y} + dy - sy;
      const int32_t value = Read(from, other->channel_, x, y);
      // Outside the target, Read gives 0 and Write drops the result.
      Write(surface_.get(), channel_, tx, ty,
            combine(Read(surface_.get(), channel_, tx, ty), value));
    }
  }
}

void ImageChannel::CopyFrom(ImageChannel* other, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                            int32_t w, int32_t h) {
  Transfer(other, dx, dy, sx, sy, w, h, [](int32_t, int32_t theirs) { return theirs; });
}

void ImageChannel::CopyAllFrom(ImageChannel* other, int32_t dx, int32_t dy) {
  // Checked before Transfer's own test because the size of the other surface is needed first.
  if (other == nullptr || other->surface_ == nullptr) return;
  CopyFrom(other, dx, dy, 0, 0, other->surface_->GetWidth(), other->surface_->GetHeight());
}

void ImageChannel::MaxFrom(ImageChannel* other, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                           int32_t w, int32_t h) {
  // Compared with this view's value where the result goes, not at the source position.
  Transfer(other, dx, dy, sx, sy, w, h,
           [](int32_t own, int32_t theirs) { return std::max(own, theirs); });
}

void ImageChannel::MaxAllFrom(ImageChannel* other, int32_t dx, int32_t dy) {
  if (other == nullptr || other->surface_ == nullptr) return;
  MaxFrom(other, dx, dy, 0, 0, other->surface_->GetWidth(), other->surface_->GetHeight());
}
