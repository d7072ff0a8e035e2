// The fonts the build renders with fontgen, measured against FreeType itself.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>

#include "core/storage/MediaArchive.h"
#include "core/storage/PropertyFile.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GlyphTable.h"
#include "platform/graphics/PngDecoder.h"
#include "tests/platform/graphics/ImageFixtures.h"
#include "tests/support/ScopedCurrentFolder.h"

namespace {

// `name` is the stem shared by the description and the picture in the font folder. `face` is the
// path of the font file that FreeType opens for comparison.
struct GeneratedFont {
  const char* name;
  const char* face;
  int size;
};

const GeneratedFont kFonts[] = {
    {"sans9", ORBQUIZ_FONT_SANS, 9},
    {"sans12", ORBQUIZ_FONT_SANS, 12},
    {"sansbold11", ORBQUIZ_FONT_SANS_BOLD, 11},
    {"sansbold18", ORBQUIZ_FONT_SANS_BOLD, 18},
};

// Texts from ASCII and Latin-1, as player names and questions use them.
const char16_t* const kTexts[] = {
    u"Which river flows through Vienna?",
    u"Fran\u00e7ois M\u00fcller-\u00c5str\u00f6m",
    u"\u00bfQu\u00e9 a\u00f1o? \u00ab\u00c9t\u00e9\u00bb \u00d8\u00df\u00fe\u00ff",
    u"1234567890 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
};

// A description that cannot be loaded fails the test without stopping it, so the caller goes on
// with whatever the unfilled tree yields. The table is returned by value and outlives the tree.
GlyphTable ReadGenerated(const std::string& name) {
  Ref<PropertyFile> tree(new PropertyFile());
  tree->SetStorageMode(kStoragePlainDisk);
  EXPECT_TRUE(tree->Load(std::string(ORBQUIZ_FONT_DIR) + "/" + name + ".xml")) << name;
  GlyphTable table;
  table.Read(tree.get());
  return table;
}

class FreeTypeFace {
 public:
  FreeTypeFace(const char* file, int size) {
    // The fatal ASSERT macros of gtest return from the function and do not compile in a
    // constructor, hence the non-fatal checks here.
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, file, 0, &face_), 0) << file;
    // A width of 0 tells FreeType to use the height for both directions.
    EXPECT_EQ(FT_Set_Pixel_Sizes(face_, 0, size), 0);
  }
  ~FreeTypeFace() {
    // The face belongs to the library, so it has to be released first.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  // The pen advance of the character in whole pixels, hinted as fontgen renders it.
  int Advance(char16_t c) {
    EXPECT_EQ(FT_Load_Char(face_, c, FT_LOAD_DEFAULT), 0);
    // FreeType counts advances in 1/64 pixel, and adding 32 before the shift rounds to the nearest
    // pixel: 544 (8.5 pixels) gives 9, while 543 gives 8.
    return static_cast<int>((face_->glyph->advance.x + 32) >> 6);
  }
  bool Has(char16_t c) { return FT_Get_Char_Index(face_, c) != 0; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace

TEST(GeneratedFont, TextWidthsAreFreeTypesAdvances) {
  for (const GeneratedFont& font : kFonts) {
    const GlyphTable table = ReadGenerated(font.name);
    FreeTypeFace face(font.face, font.size);
    for (const char16_t* text : kTexts) {
      const std::u16string_view view(text);
      int expected = 2 * table.SidePad();
      // Spacing follows the last character too, so a text of n characters holds n spacings, not n
      // - 1. Spaces go the same way, with FreeType's own advance for them.
      for (char16_t c : view) expected += face.Advance(c) + table.CharSpacing();
      EXPECT_EQ(table.MeasureText(view, 0, GlyphTable::kToEnd, false), expected) << font.name;
    }
  }
}

TEST(GeneratedFont, CoversLatin1InFullHeightCellsOfItsPicture) {
  for (const GeneratedFont& font : kFonts) {
    const GlyphTable table = ReadGenerated(font.name);
    FreeTypeFace face(font.face, font.size);
    const std::string picture =
        imagefixtures::ReadFile(std::string(ORBQUIZ_FONT_DIR) + "/" + font.name + ".png");
    imagefixtures::DecodedPixels pixels;
    ASSERT_TRUE(DecodePngMemory(reinterpret_cast<const uint8_t*>(picture.data()), picture.size(),
                                &imagefixtures::AllocateDecoded, &pixels))
        << font.name;
    EXPECT_GT(table.Height(), table.Baseline());
    EXPECT_GT(table.Baseline(), 0);
    for (char16_t c = 0x21; c <= 0xFF; ++c) {
      // 0x7F to 0x9F are control codes without a picture. The loop also starts after the space,
      // which has no record to find and is checked by its width below.
      if (c >= 0x7F && c < 0xA0) continue;
      ASSERT_TRUE(table.HasGlyph(c)) << font.name << " " << int{c};
      const GlyphRecord* glyph = table.Find(c);
      EXPECT_EQ(glyph->h, table.Height()) << font.name << " " << int{c};
      EXPECT_LE(glyph->x + glyph->w, pixels.width);
      EXPECT_LE(glyph->y + glyph->h, pixels.height);
    }
    EXPECT_TRUE(table.HasGlyph(u'\u20ac'));
    EXPECT_EQ(table.SpaceWidth(), face.Advance(u' '));
  }
}

// The build packs the fonts into media.dat, where the game finds them first.
TEST(GeneratedFont, LoadsFromTheMediaArchive) {
  // The media paths below are relative, so the build folder has to be current before the archive
  // is opened.
  ScopedCurrentFolder inBuild(ORBQUIZ_BINARY_DIR);
  MediaArchive::Create("", kStoragePlainDisk);
  ASSERT_EQ(DefaultStorageMode.load(), kStoragePlainArchive);
  struct Case {
    const char* key;  // "mask" for a mask font, "file" for an image font
    const char* name;
  } cases[] = {{"mask", "sansbold10"}, {"file", "sansbold18"}};
  for (const Case& c : cases) {
    const std::string base = std::string("media/fonts/") + c.name;
    Ref<PropertyNode> node(new PropertyNode("FONT", "Font"));
    node->Add(new PropertyValue(c.key, base + ".png", Typing::Untyped));
    node->Add(new PropertyValue("format", base + ".xml", Typing::Untyped));
    Ref<Font> font(new Font(node.get()));
    font->Load();
    ASSERT_FALSE(font->HasError()) << c.name;
    // The printable ranges 0x21-0x7E and 0xA0-0xFF hold 94 + 96 = 190 characters, and the euro
    // sign takes the count above that.
    EXPECT_GT(font->GetFont()->Glyphs().GlyphCount(), 190u) << c.name;
    EXPECT_EQ(font->GetFont()->IsMask(), std::string(c.key) == "mask") << c.name;
  }
  // The archive instance and the default mode are shared by the whole process, so both are reset
  // for the tests that run after this one.
  MediaArchive::ReleaseInstance();
  DefaultStorageMode = kStorageScrambledArchive;
}
