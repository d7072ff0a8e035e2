/*
 * Passes a decoder a callback that creates the surface when the size is known, and a Target
 * through which the callback hands the surface back. The decoder's result then goes through
 * Finish, which returns the surface or destroys it.
 */
#include "platform/graphics/SurfaceDecoding.h"

#include <new>

#include "core/object/Ref.h"

namespace {

struct Target {
  Surface32* surface = nullptr;
};

// Called from between the decoders' recovery points: nothing may throw out of it.
uint32_t* AllocateSurface(void* context, int width, int height) {
  auto* target = static_cast<Target*>(context);
  try {
    target->surface = CreateSurface32(width, height);
  } catch (const std::bad_alloc&) {
    target->surface = nullptr;
  }
  return target->surface != nullptr ? static_cast<uint32_t*>(target->surface->GetPixels())
                                    : nullptr;
}

Surface32* Finish(bool decoded, Target& target) {
  // A failed decode may still have made a surface, since the callback runs before the rows are
  // decoded.
  if (decoded) return target.surface;
  // Never referenced: the one reference taken here destroys it.
  if (target.surface != nullptr) {
    Ref<Surface32> drop(target.surface);
  }
  return nullptr;
}

}  // namespace

Surface32* DecodeToSurface(MemoryImageDecoder decode, const uint8_t* bytes, size_t size) {
  Target target;
  const bool decoded = decode(bytes, size, &AllocateSurface, &target);
  return Finish(decoded, target);
}

Surface32* DecodeFileToSurface(StreamImageDecoder decode, const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return nullptr;
  Target target;
  const bool decoded = decode(file, &AllocateSurface, &target);
  // The file is closed here whether or not the decode worked.
  std::fclose(file);
  return Finish(decoded, target);
}
