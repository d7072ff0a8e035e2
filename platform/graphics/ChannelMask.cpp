/*
 * Holds one byte per pixel and can fill those bytes from one channel of a 32-bit surface.
 * CreateChannelMask sizes the mask first, then locks the surface, copies row by row and unlocks.
 */
#include "platform/graphics/ChannelMask.h"

#include <new>

#include "platform/graphics/Surface.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ChannelMask, Object)

ChannelMask::ChannelMask() = default;

ChannelMask::~ChannelMask() = default;

bool ChannelMask::Allocate(int32_t width, int32_t height) {
  if (!IsAllowedSurfaceSize(width, height)) return false;
  try {
    // The trailing parentheses clear the bytes. A throw here happens before reset runs, so a
    // failed call leaves the earlier bytes and size as they were.
    bytes_.reset(new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height)]());
  } catch (const std::bad_alloc&) {
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

ChannelMask* CreateChannelMask(Surface* surface, int32_t channel) {
  if (surface == nullptr || surface->BytesPerPixel() != 4) return nullptr;
  // Channels 1, 2 and 3 give shifts 16, 8 and 0. For pixel 0x80FF4020, channel 2 shifts by 8 and
  // the cast keeps 0x40.
  const int32_t shift = channel >= 1 && channel <= 3 ? 24 - 8 * channel : 24;
  ChannelMask* mask = new (std::nothrow) ChannelMask();
  if (mask == nullptr) return nullptr;
  // Allocation is tried before the lock, so neither failure leaves a lock to undo.
  if (!mask->Allocate(surface->GetWidth(), surface->GetHeight()) || !surface->Lock()) {
    delete mask;
    return nullptr;
  }
  const auto* pixels = static_cast<const uint8_t*>(surface->GetPixels());
  const int32_t width = mask->GetWidth();
  for (int32_t y = 0; y < mask->GetHeight(); ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * surface->GetPitch());
    uint8_t* out = mask->GetBytes() + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) out[x] = static_cast<uint8_t>(row[x] >> shift);
  }
  surface->Unlock();
  return mask;
}
