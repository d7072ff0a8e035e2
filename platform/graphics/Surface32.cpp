#include "platform/graphics/Surface32.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

#include "platform/graphics/Canvas32.h"
#include "platform/graphics/ImageChannel.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Surface32, Surface)

Surface32::Surface32() = default;

Surface32::~Surface32() { FreePixels(); }

Canvas* Surface32::CreateCanvas() { return new Canvas32(this); }

ImageChannel* Surface32::CreateChannelView(int32_t channel) {
  return new ImageChannel(this, channel);
}

void Surface32::FreePixels() {
  if (memory_ != nullptr && GetPixels() == memory_.get()) SetPixels(nullptr);
  memory_.reset();
}

namespace {

// Rows that start on a cache line let the row loops store whole lines.
constexpr std::align_val_t kPixelAlignment{64};

// Pictures of this size and more are mapped straight from the system, which takes them
// back when they are freed. From the allocator they would stay with the arena of the
// thread that decoded them: the loader's and the preparing threads' arenas would keep
// tens of megabytes once held, as the allocator's threshold for mapping grows with
// every large block freed.
constexpr size_t kMappedBytes = 256 * 1024;

}  // namespace

void Surface32::PixelFree::operator()(uint32_t* pixels) const {
  if (bytes >= kMappedBytes) {
    munmap(pixels, bytes);
  } else {
    ::operator delete[](pixels, kPixelAlignment);
  }
}

bool Surface32::AllocatePixels(size_t count) {
  const size_t bytes = count * sizeof(uint32_t);
  void* memory = nullptr;
  if (bytes >= kMappedBytes) {
    // Mapped pages start cleared, and on a page.
    memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
  } else {
    memory = ::operator new[](bytes, kPixelAlignment, std::nothrow);
    if (memory == nullptr) return false;
    std::memset(memory, 0, bytes);
  }
  memory_ =
      std::unique_ptr<uint32_t[], PixelFree>(static_cast<uint32_t*>(memory), PixelFree{bytes});
  SetPixels(memory_.get());
  return true;
}

Surface32* CreateSurface32(int32_t width, int32_t height) {
  if (!IsAllowedSurfaceSize(width, height)) return nullptr;
  Surface32* surface = new (std::nothrow) Surface32();
  if (surface == nullptr) return nullptr;
  surface->SetWidth(width);
  surface->SetHeight(height);
  surface->SetPixelFormat(PixelFormat::Argb8888());
  surface->SetPitch(4 * width);
  if (!surface->AllocatePixels(static_cast<size_t>(width) * static_cast<size_t>(height))) {
    delete surface;
    return nullptr;
  }
  return surface;
}

Surface32* CopySurface32(Surface* source) {
  if (source == nullptr || source->BytesPerPixel() != kPixelFormat32) return nullptr;
  Surface32* copy = CreateSurface32(source->GetWidth(), source->GetHeight());
  if (copy == nullptr) return nullptr;
  if (!source->Lock()) {
    delete copy;
    return nullptr;
  }
  // Row by row, so that a source whose rows are longer than its width copies right too.
  const size_t rowBytes = 4 * static_cast<size_t>(copy->GetWidth());
  const auto* from = static_cast<const uint8_t*>(source->GetPixels());
  auto* to = static_cast<uint8_t*>(copy->GetPixels());
  for (int32_t y = 0; y < copy->GetHeight() && rowBytes > 0; ++y) {
    std::memcpy(to + y * rowBytes, from + static_cast<size_t>(y) * source->GetPitch(), rowBytes);
  }
  source->Unlock();
  copy->SetFrameCount(source->GetFrameCount());
  copy->SetUsesAlpha(source->UsesAlpha());
  return copy;
}
