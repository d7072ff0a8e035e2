#pragma once
// A picture as a resource: a PNG or JPEG loaded into a 32-bit surface on the loader
// thread, optionally with its alpha taken from a separate mask picture, or, with only a
// mask, a surface of one colour whose opacity the mask gives.
//
// Keys: "file", "archive" (Resource), "color" (the fill colour of a mask-only image;
// "#", "0x" and "0X" introduce hexadecimal), "usealphachannel" (false only for an empty
// text or "false"), "nrofframes" and "mask" (the mask picture). Masks give their red
// channel, so grey or RGB pictures serve.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/resources/PreparedResult.h"
#include "core/resources/Resource.h"
#include "platform/graphics/Surface32.h"

class Image : public Resource {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit Image(PropertyNode* node);
  // A picture of its own, with an optional mask; used for mask pictures.
  Image(std::string_view file, std::string_view mask);
  ~Image() override;

  // Factory creator registered as "Image".
  static Object* Create(PropertyNode* node);

  std::string ToString() const override;
  // Reads and decodes the picture, applies the mask, then marks the resource loaded;
  // a picture that cannot be read or decoded leaves it failed without a surface.
  void Load() override;
  // Reads and decodes the picture with its mask ahead of Load, which then only
  // publishes it; nothing once a load has taken the picture, until Reset.
  void Prepare() override;
  // The Surface32, or null.
  Object* Use() override;
  // Drops the surface, then not loaded.
  void Reset() override;
  // Shared only with an image of the same class, file, mask, colour, alpha use, frame
  // count and storage mode: anything else would lose the other's settings.
  bool MatchesFile(const Resource* other) const override;
  virtual std::string GetMaskName() const;
  virtual bool UsesAlphaChannel() const;

  int32_t GetColor() const { return color_; }
  bool IsOnlyMask() const { return onlyMask_; }
  int32_t FrameCount() const { return frameCount_; }
  Surface32* GetSurface() const { return surface_.get(); }

 protected:
  // The storage the picture is read from. Without the media archive, or while the
  // default mode is plain disk files, every picture is a plain disk file whatever its
  // "archive" says; descriptions read beside a picture use the same.
  StorageMode PictureStorageMode() const;
  // The picture with the frame count, alpha use and mask applied, or null. Sets
  // nothing on the resource.
  Ref<Surface32> LoadPicture();
  // What Prepare made, waiting for a Prepare still at work; else LoadPicture.
  Ref<Surface32> TakePicture();
  void SetSurface(Surface32* surface);

 private:
  void TakeMaskFromFile();

  Ref<Surface32> surface_;
  PreparedResult<Ref<Surface32>> prepared_;
  int32_t color_ = 0;
  bool onlyMask_ = false;
  bool useAlphaChannel_ = true;
  int32_t frameCount_ = 1;
  std::string mask_;
};

// The picture in the file, read in `mode` (PNG first, then JPEG), or null. Without the
// media archive, or in plain-disk mode, the disk file is decoded as it is read.
Ref<Surface32> ReadPicture(const std::string& file, StorageMode mode);
