/*
 * Makes 16-bit memory surfaces and fills them from 32-bit ones. Conversion creates its target
 * through CreateSurface16, which sets size, format and pitch before allocating, and then locks the
 * source around Convert. RefreshSurface16 runs the same Convert on an existing target, but only
 * after Fits has compared sizes and formats, as Convert itself checks nothing.
 */
#include "platform/graphics/Surface16.h"

#include <new>

#include "platform/graphics/Canvas16.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Surface16, Surface)

Surface16::Surface16() = default;

Surface16::~Surface16() { FreePixels(); }

Canvas* Surface16::CreateCanvas() { return new Canvas16(this); }

void Surface16::FreePixels() {
  // The pixel pointer is cleared only when it points at this surface's own memory; one set through
  // SetPixels to other memory stays.
  if (memory_ != nullptr && GetPixels() == memory_.get()) SetPixels(nullptr);
  memory_.reset();
  alphaPlane_.reset();
}

bool Surface16::AllocatePixels(size_t count) {
  try {
    // The words wait in a local until the alpha bytes are allocated too: if the second allocation
    // throws, the local frees the first and both members stay as they were.
    std::unique_ptr<uint16_t[]> memory(new uint16_t[count]());
    alphaPlane_.reset(new uint8_t[count]());
    memory_ = std::move(memory);
  } catch (const std::bad_alloc&) {
    return false;
  }
  SetPixels(memory_.get());
  return true;
}

Surface16* CreateSurface16(int32_t width, int32_t height) {
  if (!IsAllowedSurfaceSize(width, height)) return nullptr;
  Surface16* surface = new (std::nothrow) Surface16();
  if (surface == nullptr) return nullptr;
  surface->SetWidth(width);
  surface->SetHeight(height);
  surface->SetPixelFormat(PixelFormat::Rgb565());
  surface->SetPitch(2 * width);
  if (!surface->AllocatePixels(static_cast<size_t>(width) * static_cast<size_t>(height))) {
    delete surface;
    return nullptr;
  }
  return surface;
}

namespace {

// Packs the source's rows into the target's colour words and alpha plane.
void Convert(Surface16* target, Surface* source) {
  const int32_t width = source->GetWidth();
  const auto* from = static_cast<const uint8_t*>(source->GetPixels());
  auto* colours = static_cast<uint16_t*>(target->GetPixels());
  uint8_t* alpha = target->GetAlphaPlane();
  for (int32_t y = 0; y < source->GetHeight(); ++y) {
    const auto* row =
        reinterpret_cast<const uint32_t*>(from + static_cast<size_t>(y) * source->GetPitch());
    // Target rows have no padding, so they are indexed by width alone, while source rows step by
    // their pitch in bytes. With width 3, pixel (1, 2) goes to element 2 * 3 + 1 = 7.
    const size_t start = static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) {
      colours[start + x] = PackRgb565(row[x]);
      alpha[start + x] = static_cast<uint8_t>(row[x] >> 24);
    }
  }
  target->SetFrameCount(source->GetFrameCount());
  target->SetUsesAlpha(source->UsesAlpha());
}

bool Fits(Surface16* target, Surface* source) {
  return target != nullptr && source != nullptr && source->BytesPerPixel() == kPixelFormat32 &&
         target->GetAlphaPlane() != nullptr && target->GetPixels() != nullptr &&
         target->GetPitch() == 2 * target->GetWidth() && target->GetWidth() == source->GetWidth() &&
         target->GetHeight() == source->GetHeight();
}

}  // namespace

Surface16* ConvertSurface32To16(Surface* source) {
  if (source == nullptr || source->BytesPerPixel() != kPixelFormat32) return nullptr;
  Surface16* target = CreateSurface16(source->GetWidth(), source->GetHeight());
  if (target == nullptr) return nullptr;
  // The target exists before the lock is taken, so a failed allocation leaves no lock to undo.
  if (!source->Lock()) {
    delete target;
    return nullptr;
  }
  Convert(target, source);
  source->Unlock();
  return target;
}

void RefreshSurface16(Surface16* target, Surface* source) {
  if (!Fits(target, source) || !source->Lock()) return;
  Convert(target, source);
  source->Unlock();
}
