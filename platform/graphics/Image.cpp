/*
 * Loads pictures into 32-bit surfaces and publishes them as resources. ReadPicture picks the
 * storage and decoder, and LoadPicture adds the flags and the mask without changing the resource.
 * Prepare may run that ahead of time; Load takes the result, publishes it under the queue mutex
 * and marks the resource loaded. An image given only a mask uses it as its file, and its red
 * channel becomes the opacity of a single colour.
 */
#include "platform/graphics/Image.h"

#include <algorithm>

#include "core/object/DataBuffer.h"
#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/ReadFileBytes.h"
#include "platform/graphics/JpegLoader.h"
#include "platform/graphics/PngLoader.h"

namespace {

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

// The helpers below step by width and ignore the pitch, so they need rows stored without padding.
uint32_t* PixelsOf(Surface32* surface) { return static_cast<uint32_t*>(surface->GetPixels()); }

// The colour everywhere, with the picture's red channel as its opacity.
void FillWithRedAsAlpha(Surface32* picture, uint32_t color) {
  uint32_t* pixels = PixelsOf(picture);
  const size_t count = static_cast<size_t>(picture->GetWidth()) * picture->GetHeight();
  const uint32_t rgb = color & 0x00FFFFFF;
  // Red sits in bits 16 to 23 and moves up to the alpha bits. With colour 0x204060, a pixel whose
  // red is 0x80 becomes 0x80204060.
  for (size_t i = 0; i < count; ++i) pixels[i] = (pixels[i] & 0x00FF0000) << 8 | rgb;
}

// The mask's red channel replaces the picture's alpha where the two overlap from (0, 0).
void TakeAlphaFromRed(Surface32* picture, Surface32* mask) {
  uint32_t* target = PixelsOf(picture);
  const uint32_t* source = PixelsOf(mask);
  const int width = std::min(picture->GetWidth(), mask->GetWidth());
  const int height = std::min(picture->GetHeight(), mask->GetHeight());
  for (int y = 0; y < height; ++y) {
    // Picture and mask may differ in width, so each row start is found with its own surface's
    // width. Pixels outside the overlap keep their alpha.
    uint32_t* row = target + static_cast<size_t>(y) * picture->GetWidth();
    const uint32_t* maskRow = source + static_cast<size_t>(y) * mask->GetWidth();
    for (int x = 0; x < width; ++x) {
      row[x] = (row[x] & 0x00FFFFFF) | (maskRow[x] & 0x00FF0000) << 8;
    }
  }
}

}  // namespace

Ref<Surface32> ReadPicture(const std::string& file, StorageMode mode) {
  if (file.empty()) return Ref<Surface32>();
  if (ResolveStorageMode(mode) == kStoragePlainDisk) {
    Ref<Surface32> picture(LoadPngFile(file));
    // The file's extension plays no part: JPEG is tried whenever PNG decoding gives nothing.
    if (!picture) picture = DecodeJpegFile(file);
    return picture;
  }
  Ref<DataBuffer> buffer(new DataBuffer());
  // A true result means the read failed.
  if (ReadFileBytes(file, *buffer, mode)) return Ref<Surface32>();
  // A member read from the archive has passed its CRC-32 on the way.
  const bool checked = IsArchiveMode(ResolveStorageMode(mode));
  Ref<Surface32> picture(checked ? LoadCheckedPngMemory(buffer->Data(), buffer->Size())
                                 : LoadPngMemory(buffer->Data(), buffer->Size()));
  if (!picture) picture = DecodeJpeg(buffer->Size(), buffer->Data());
  return picture;
}

ORBQUIZ_DEFINE_CLASS_RECORD(Image, Resource)

Image::Image(PropertyNode* node) : Resource(node) {
  if (node == nullptr) node = DUMMY_NODE;
  color_ = node->GetInt("color", 0);
  useAlphaChannel_ = node->GetBool("usealphachannel", true);
  frameCount_ = node->GetInt("nrofframes", 1);
  mask_ = node->GetString("mask", "");
  // This must follow the reading of the mask key, since it may move that text into the file name.
  TakeMaskFromFile();
}

Image::Image(std::string_view file, std::string_view mask) : Resource(file), mask_(mask) {
  TakeMaskFromFile();
}

Image::~Image() = default;

void Image::TakeMaskFromFile() {
  // With no file and mask "m.png", the file becomes "m.png", the mask text is emptied and the
  // image is mask-only. If both are empty, ReadPicture later returns null and the load fails.
  if (!File().empty()) return;
  SetFile(mask_);
  mask_.clear();
  onlyMask_ = true;
}

Object* Image::Create(PropertyNode* node) { return new Image(node); }

std::string Image::ToString() const {
  MutexLock lock(ResourceManager::QueueMutex());
  return Resource::ToString() + "Object: " + (surface_ ? "not 0" : "NULL") +
         "; Color: " + std::to_string(color_) + "; Only Mask: " + TrueFalse(onlyMask_) +
         "; Mask File Name: " + mask_ + "; ";
}

StorageMode Image::PictureStorageMode() const {
  if (!MediaArchive::Exists() || DefaultStorageMode.load() == kStoragePlainDisk) {
    return kStoragePlainDisk;
  }
  return GetStorageMode();
}

Ref<Surface32> Image::LoadPicture() {
  // The mode is settled once, so the picture and its mask cannot come from different storages.
  const StorageMode mode = PictureStorageMode();
  Ref<Surface32> picture = ReadPicture(File(), mode);
  if (!picture) return picture;
  picture->SetUsesAlpha(useAlphaChannel_);
  picture->SetFrameCount(frameCount_);
  // A mask-only image has an empty mask_, because its name moved to the file; here the loaded
  // picture is itself the mask.
  if (onlyMask_) {
    FillWithRedAsAlpha(picture.get(), static_cast<uint32_t>(color_));
  } else if (!mask_.empty()) {
    // The mask picture comes from the same storage as this one; one that fails leaves
    // the picture's own alpha.
    if (Ref<Surface32> maskPicture = ReadPicture(NormaliseResourcePath(mask_), mode)) {
      TakeAlphaFromRed(picture.get(), maskPicture.get());
    }
  }
  // Canvas32::PrepareImage clears this mark once it has dealt with the display copy.
  picture->SetChanged(true);
  return picture;
}

void Image::Prepare() {
  prepared_.Prepare([this] { return LoadPicture(); });
}

Ref<Surface32> Image::TakePicture() {
  return prepared_.Take([this] { return LoadPicture(); });
}

void Image::SetSurface(Surface32* surface) {
  // Game code reaches the surface only under this mutex.
  MutexLock lock(ResourceManager::QueueMutex());
  surface_ = surface;
}

void Image::Load() {
  Ref<Surface32> picture = TakePicture();
  SetSurface(picture.get());
  // A failed picture still reaches MarkLoaded, with the error set first.
  if (!picture) SetError(true);
  MarkLoaded();
}

Object* Image::Use() { return surface_.get(); }

void Image::Reset() {
  // A result prepared earlier is discarded, so the next Load reads the picture again.
  prepared_.Reset();
  SetSurface(nullptr);
  Resource::Reset();
}

bool Image::MatchesFile(const Resource* other) const {
  if (!Resource::MatchesFile(other)) return false;
  const auto* image = static_cast<const Image*>(other);  // the same class, checked above
  // The onlyMask_ test matters: file "a.png" without a mask and mask "a.png" without a file both
  // end with the same file name and an empty mask_.
  return image->mask_ == mask_ && image->color_ == color_ &&
         image->useAlphaChannel_ == useAlphaChannel_ && image->frameCount_ == frameCount_ &&
         image->onlyMask_ == onlyMask_ && image->GetStorageMode() == GetStorageMode();
}

// Empty for a mask-only image, whose mask name is held as its file.
std::string Image::GetMaskName() const { return mask_; }

bool Image::UsesAlphaChannel() const { return useAlphaChannel_; }
