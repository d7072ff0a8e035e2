#include "platform/graphics/BitmapFont.h"

#include "core/storage/PropertyFile.h"
#include "platform/graphics/Canvas.h"

namespace {

constexpr int kAlphaChannel = 0;

}  // namespace

ORBQUIZ_DEFINE_CLASS_RECORD(BitmapFont, Object)

BitmapFont::BitmapFont() = default;

BitmapFont::~BitmapFont() = default;

void BitmapFont::Load(int32_t textColor, Surface* image, bool isMask,
                      const std::string& description, StorageMode mode) {
  textColor_ = textColor;
  if (isMask && image != nullptr) mask_ = CreateChannelMask(image, kAlphaChannel);
  image_ = image;
  Ref<PropertyFile> tree(new PropertyFile());
  tree->SetStorageMode(mode);
  if (!description.empty()) tree->Load(description);
  glyphs_.Read(tree.get());
  loaded_ = true;
}

void BitmapFont::DrawText(Canvas* canvas, const WString& text, int32_t x, int32_t y) {
  if (canvas == nullptr || !image_) return;
  const int32_t alpha = canvas->GetAlpha();
  // Nothing is drawn at alpha 0; the alpha raise after each glyph would still write.
  if (alpha == 0) return;
  int32_t pen = x + glyphs_.SidePad();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == GlyphTable::kSpace) {
      pen += glyphs_.SpaceWidth() + glyphs_.CharSpacing();
      continue;
    }
    const GlyphRecord* glyph = glyphs_.Find(text[i]);
    if (glyph == nullptr) continue;
    // The first glyph's ink starts at the pen; the pen takes up its offset instead.
    int32_t glyphX = pen + glyph->offsetx;
    if (i == 0) {
      glyphX = pen;
      pen -= glyph->offsetx;
    }
    DrawGlyph(canvas, *glyph, glyphX, y);
    pen += glyph->advance + glyphs_.CharSpacing();
  }
  canvas->SetAlpha(alpha);
}

void BitmapFont::DrawGlyph(Canvas* canvas, const GlyphRecord& glyph, int32_t x, int32_t y) {
  if (mask_) {
    canvas->FillMask(mask_.get(), x, y, glyph.x, glyph.y, glyph.w, glyph.h);
  } else {
    canvas->DrawImage(image_.get(), x, y, glyph.x, glyph.y, glyph.w, glyph.h);
  }
  // Text drawn into a transparent picture takes the glyphs' coverage as its alpha.
  canvas->MaxChannel(image_.get(), kAlphaChannel, x, y, glyph.x, glyph.y, glyph.w, glyph.h);
}

int32_t BitmapFont::MeasureText(WStringView text, int32_t start, int32_t count, bool precise) {
  return glyphs_.MeasureText(text, start, count, precise);
}

bool BitmapFont::HasGlyph(char16_t character) { return glyphs_.HasGlyph(character); }

int32_t BitmapFont::GetTextColor(int32_t color) { return mask_ ? color : textColor_; }

int32_t BitmapFont::GetTopPad() { return glyphs_.TopPad(); }

int32_t BitmapFont::GetBottomPad() { return glyphs_.BottomPad(); }

int32_t BitmapFont::GetSidePad() { return glyphs_.SidePad(); }

int32_t BitmapFont::GetLineHeight() { return glyphs_.LineHeight(); }

int32_t BitmapFont::GetSpaceWidth() { return glyphs_.SpaceWidth(); }

int32_t BitmapFont::GetCharSpacing() { return glyphs_.CharSpacing(); }
