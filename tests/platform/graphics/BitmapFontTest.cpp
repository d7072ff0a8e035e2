#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/storage/MediaArchive.h"
#include "platform/graphics/BitmapFont.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "tests/platform/graphics/GraphicsFixtures.h"
#include "tests/platform/graphics/ImageFixtures.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/TempDir.h"

namespace {

// Glyph "A": columns 0 to 2 of the picture, opaque red; glyph "B": columns 4 and 5, blue
// at alpha 0x80. Side pad 1, char spacing 1, space width 2.
const char* const kDescription = R"(<font>
  <Node id="charsetinfo" sidepad="1" charspacing="1" spacewidth="2"/>
  <Vector id="charset">
    <Glyph id="A" x="0" y="0" w="3" h="3" width="4" offsetx="-1"/>
    <Glyph id="B" x="4" y="0" w="2" h="3" width="3" offsetx="1"/>
  </Vector>
</font>)";

class BitmapFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture_ = MakeSurface(8, 3, 0);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) PixelAt(picture_.get(), x, y) = 0xFFFF0000;
      for (int x = 4; x < 6; ++x) PixelAt(picture_.get(), x, y) = 0x800000FF;
    }
    imagefixtures::WriteFile(dir_.File("font.xml"), kDescription);
  }
  Ref<BitmapFont> MakeFont(bool mask) {
    Ref<BitmapFont> font(new BitmapFont());
    font->Load(0x00ABCDEF, picture_.get(), mask, dir_.File("font.xml"), kStoragePlainDisk);
    return font;
  }
  // Which columns of row 1 hold ink (alpha above 0).
  static std::string InkColumns(Surface* target) {
    std::string columns;
    for (int x = 0; x < target->GetWidth(); ++x) {
      columns += (PixelAt(target, x, 1) >> 24) != 0 ? '#' : '.';
    }
    return columns;
  }

  TempDir dir_;
  Ref<Surface32> picture_;
};

}  // namespace

TEST_F(BitmapFontTest, FirstGlyphAtThePenLaterOnesAtTheirOffset) {
  for (bool mask : {false, true}) {
    Ref<BitmapFont> font = MakeFont(mask);
    ASSERT_TRUE(font->IsLoaded());
    EXPECT_EQ(font->IsMask(), mask);
    Ref<Surface32> target = MakeSurface(20, 3, 0);
    Ref<Canvas> canvas(target->CreateCanvas());
    canvas->SetColor(0x00FF00);
    canvas->SetFont(font.get());
    canvas->SetAlpha(200);
    // Pen 3: "A" at 3 (the pen then moves to 4 + 4 + 1 = 9), the space to 12, "B" at
    // 12 + 1; "?" has no record and takes no room.
    canvas->DrawText(u"A ?B", 2, 0);
    EXPECT_EQ(InkColumns(target.get()), "...###.......##.....") << mask;
    // The alpha of a transparent target becomes the glyphs' own.
    EXPECT_EQ(PixelAt(target.get(), 3, 1) >> 24, 0xFFu);
    EXPECT_EQ(PixelAt(target.get(), 14, 1) >> 24, 0x80u);
    EXPECT_EQ(canvas->GetAlpha(), 200);
    EXPECT_EQ(font->MeasureText(u"A ?B", 0, BitmapFont::kToEnd, false), 5 + 3 + 4 + 2);
    // A mask font paints the canvas colour, an image font its own pixels.
    const uint32_t colour = PixelAt(target.get(), 4, 1) & 0xFFFFFF;
    EXPECT_EQ(colour & (mask ? 0xFF00FFu : 0x00FFFFu), 0u) << std::hex << colour;
    EXPECT_EQ(font->GetTextColor(0x123456), mask ? 0x123456 : 0x00ABCDEF);
  }
}

TEST_F(BitmapFontTest, DrawingAtAlphaZeroOrWithoutGlyphsLeavesTheTarget) {
  Ref<BitmapFont> font = MakeFont(false);
  Ref<Surface32> target = MakeSurface(20, 3, 0x11223344);
  Ref<Canvas> canvas(target->CreateCanvas());
  canvas->SetFont(font.get());
  canvas->SetAlpha(0);
  canvas->DrawText(u"AB", 0, 0);
  Ref<BitmapFont> empty(new BitmapFont());
  empty->Load(0, picture_.get(), false, "", kStoragePlainDisk);
  EXPECT_EQ(empty->GetLineHeight(), 0);
  canvas->SetAlpha(255);
  canvas->SetFont(empty.get());
  canvas->DrawText(u"AB", 0, 0);
  EXPECT_EQ(Pixels(target.get()), std::vector<uint32_t>(60, 0x11223344));
  EXPECT_EQ(empty->MeasureText(u"AB", 0, BitmapFont::kToEnd, true), 0);
}

// The ink of a generated font is FreeType's own rendering: drawn into a transparent
// picture, the text's alpha is the coverage FreeType gives at the pen positions.
TEST(GeneratedFontInk, AlphaOfDrawnTextIsFreeTypesCoverage) {
  ScopedCurrentFolder inBuild(ORBQUIZ_BINARY_DIR);
  MediaArchive::ReleaseInstance();
  Ref<PropertyNode> node(new PropertyNode("FONT", "Font"));
  node->Add(new PropertyValue("mask", "media/fonts/sans12.png", Typing::Untyped));
  node->Add(new PropertyValue("format", "media/fonts/sans12.xml", Typing::Untyped));
  node->Add(new PropertyValue("color", "#ffffff", Typing::Untyped));
  Ref<Font> resource(new Font(node.get()));
  resource->Load();
  ASSERT_FALSE(resource->HasError());
  BitmapFont* font = resource->GetFont();

  FT_Library library;
  FT_Face face;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  ASSERT_EQ(FT_New_Face(library, ORBQUIZ_FONT_SANS, 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, 12);

  const std::u16string text = u"jAWy \u00c5g\u00e9";
  const int width = 120;
  const int height = font->GetHeight() + 4;
  const int x0 = 3;
  const int y0 = 2;
  std::vector<int> expected(static_cast<size_t>(width) * height, 0);
  int pen = x0 + font->GetSidePad();
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(FT_Load_Char(face, text[i], FT_LOAD_RENDER), 0);
    const FT_GlyphSlot slot = face->glyph;
    if (text[i] == u' ') {
      pen += font->GetSpaceWidth() + font->GetCharSpacing();
      continue;
    }
    const int left = i == 0 ? pen : pen + slot->bitmap_left;
    if (i == 0) pen -= slot->bitmap_left;
    for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
      for (unsigned column = 0; column < slot->bitmap.width; ++column) {
        const int x = left + static_cast<int>(column);
        const int y = y0 + font->GetBaseline() - slot->bitmap_top + static_cast<int>(row);
        int& cell = expected[static_cast<size_t>(y) * width + x];
        cell = std::max<int>(cell, slot->bitmap.buffer[row * slot->bitmap.pitch + column]);
      }
    }
    pen += static_cast<int>((slot->advance.x + 32) >> 6) + font->GetCharSpacing();
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  Ref<Surface32> target = MakeSurface(width, height, 0);
  Ref<Canvas> canvas(target->CreateCanvas());
  canvas->SetColor(0x2040FF);
  canvas->SetFont(font);
  canvas->DrawText(text, x0, y0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(static_cast<int>(PixelAt(target.get(), x, y) >> 24),
                expected[static_cast<size_t>(y) * width + x])
          << "(" << x << ", " << y << ")";
    }
  }
}
