#pragma once
// A bitmap font as a resource: the font picture, loaded as an Image (a mask font is a
// mask-only image whose colour is "color"), and the BitmapFont read from the
// description file "format" in the same storage as the picture.
//
// Further keys: "size" (shown in the debug text only) and "attached" (compared when
// fonts are shared).

#include <cstdint>
#include <string>

#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "platform/graphics/BitmapFont.h"
#include "platform/graphics/Image.h"

class Font : public Image {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit Font(PropertyNode* node);
  ~Font() override;

  // Factory creator registered as "Font".
  static Object* Create(PropertyNode* node);

  std::string ToString() const override;
  // Loads the picture, then the font over it, and marks the resource loaded once both
  // are in place. Without a format, or without a picture, the font fails; a description
  // that cannot be read gives a font without glyphs.
  void Load() override;
  // Reads the picture and the description, and makes the font, ahead of Load.
  void Prepare() override;
  // The BitmapFont, or null.
  Object* Use() override;
  // Drops the picture and the font, then not loaded.
  void Reset() override;
  // Also compares the attached and format texts.
  bool MatchesFile(const Resource* other) const override;

  BitmapFont* GetFont() const { return font_.get(); }
  int32_t FontSize() const { return size_; }
  const std::string& Format() const { return format_; }

 private:
  struct Made {
    Ref<Surface32> picture;
    Ref<BitmapFont> font;
  };
  // The picture and the font over it; both null without a format or a picture.
  Made MakeFont();
  void SetFont(BitmapFont* font);

  Ref<BitmapFont> font_;
  PreparedResult<Made> prepared_;
  int32_t size_ = 0;
  std::string attached_;
  std::string format_;
};
