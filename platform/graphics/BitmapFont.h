#pragma once
// A font face whose glyphs are rectangles of one image. A font without glyphs (before
// its description is read, or when it cannot be read) draws nothing.

#include <cstdint>

#include "core/object/Object.h"
#include "core/text/Text.h"

class Canvas;

class BitmapFont : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  BitmapFont();
  ~BitmapFont() override;

  // Draws the text through the canvas with its top-left pen position at (x, y).
  virtual void DrawText(Canvas* canvas, const WString& text, int32_t x, int32_t y);
};
