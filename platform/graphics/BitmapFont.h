#pragma once
// A bitmap font face: every glyph is a rectangle of one font picture, placed and
// measured by the glyph table read from the font's description file.
//
// An image font draws its glyphs' own pixels; a mask font keeps an 8-bit copy of its
// picture's alpha and paints the canvas colour through it, so one face serves any
// colour. Loaded once on the loader thread by the Font resource; afterwards only read
// (drawn and measured) on the game thread.

#include <cstdint>
#include <string>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "core/storage/StorageMode.h"
#include "core/text/Text.h"
#include "platform/graphics/ChannelMask.h"
#include "platform/graphics/GlyphTable.h"
#include "platform/graphics/Surface.h"

class Canvas;

class BitmapFont : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int32_t kToEnd = GlyphTable::kToEnd;

  BitmapFont();
  ~BitmapFont() override;

  // Takes the picture (and, for a mask font, a copy of its alpha) and reads the
  // description file in `mode`, the storage the picture came from. An empty name or a
  // file that cannot be read leaves the font without glyphs.
  void Load(int32_t textColor, Surface* image, bool isMask, const std::string& description,
            StorageMode mode);

  // Draws the text with the pen starting at x + side pad and the glyph tops at y,
  // through the canvas (its origin, clip, colour and alpha apply; at alpha 0 nothing is
  // drawn). Leaves the canvas's alpha as it found it.
  virtual void DrawText(Canvas* canvas, const WString& text, int32_t x, int32_t y);
  virtual int32_t MeasureText(WStringView text, int32_t start, int32_t count, bool precise);
  virtual bool HasGlyph(char16_t character);
  // The colour text comes out in: the one given for a mask font, the font's own for an
  // image font.
  virtual int32_t GetTextColor(int32_t color);
  virtual int32_t GetTopPad();
  virtual int32_t GetBottomPad();
  virtual int32_t GetSidePad();
  virtual int32_t GetLineHeight();
  virtual int32_t GetSpaceWidth();
  virtual int32_t GetCharSpacing();

  int32_t GetHeight() const { return glyphs_.Height(); }
  int32_t GetBaseline() const { return glyphs_.Baseline(); }
  bool IsLoaded() const { return loaded_; }
  bool IsMask() const { return mask_ != nullptr; }
  Surface* GetImage() const { return image_.get(); }
  const GlyphTable& Glyphs() const { return glyphs_; }

 private:
  void DrawGlyph(Canvas* canvas, const GlyphRecord& glyph, int32_t x, int32_t y);

  GlyphTable glyphs_;
  bool loaded_ = false;
  Ref<Surface> image_;
  Ref<ChannelMask> mask_;
  int32_t textColor_ = 0;
};
