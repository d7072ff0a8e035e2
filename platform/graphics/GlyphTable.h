#pragma once
// The description half of a bitmap font: where each glyph lies in the font picture, how
// far it moves the pen, and the font's pads and spacings, read from the font's
// description file. Measuring text needs nothing more; drawing needs the picture too
// (BitmapFont).
//
// The description is a property file whose root holds a node "charsetinfo" (the
// integers "sidepad", "toppad", "bottompad", "charspacing", "spacewidth", "lineheight",
// "baseline") and a vector "charset" of one node per glyph in file order (the integers
// "x", "y", "w", "h", "width" and "offsetx"). A glyph node's name is its character: one
// byte stands for itself (0 to 255), an empty name for 0, and anything longer must be
// "#" and hexadecimal digits (the low 16 bits count). A second entry named by the double
// quote stands for the apostrophe. Later entries replace earlier ones.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/properties/PropertyNode.h"
#include "core/text/Text.h"

struct GlyphRecord {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  int32_t advance = 0;
  int32_t offsetx = 0;
};

class GlyphTable {
 public:
  // A count that reaches to the end of the text whatever the start.
  static constexpr int32_t kToEnd = 0x7FFFFFFF;
  static constexpr char16_t kSpace = u' ';

  // Adds what the tree's root describes; keys it does not hold keep their values.
  // Entries of the wrong kind (a "charsetinfo" that is not a node, a "charset" that is
  // not a vector) read as empty; glyph entries that are not nodes, or whose name is no
  // character code, are skipped and leave the height alone.
  void Read(PropertyNode* root);

  // The character code a glyph entry's name stands for, or none.
  static std::optional<uint16_t> GlyphCode(std::string_view name);

  // Width in pixels of the characters from `start` up to start + count (limited to the
  // text; a negative start counts from 0): the advances and spacings, plus the side pad
  // on both sides. Precise: the width the drawn pixels need, the first glyph pulled left
  // by its offset and the last one as wide as its ink or advance and one pixel more.
  int32_t MeasureText(std::u16string_view text, int32_t start, int32_t count, bool precise) const;
  // True for the space and for every character with a record.
  bool HasGlyph(char16_t character) const;
  // The record of a character, or null (always null for the space).
  const GlyphRecord* Find(char16_t character) const;

  int32_t Height() const { return height_; }
  int32_t Baseline() const { return baseline_; }
  int32_t SidePad() const { return sidePad_; }
  int32_t TopPad() const { return topPad_; }
  int32_t BottomPad() const { return bottomPad_; }
  int32_t CharSpacing() const { return charSpacing_; }
  int32_t SpaceWidth() const { return spaceWidth_; }
  // The line step: the line height when above 0, else the glyph box height.
  int32_t LineHeight() const { return lineHeight_ > 0 ? lineHeight_ : height_; }
  size_t GlyphCount() const { return glyphs_.size(); }

 private:
  void ReadInfo(PropertyNode* info);
  void ReadGlyph(PropertyNode* entry);

  std::unordered_map<uint16_t, GlyphRecord> glyphs_;
  int32_t height_ = 0;
  int32_t baseline_ = 0;
  int32_t sidePad_ = 0;
  int32_t topPad_ = 0;
  int32_t bottomPad_ = 0;
  int32_t charSpacing_ = 0;
  int32_t spaceWidth_ = 0;
  int32_t lineHeight_ = 0;
};
