/*
 * Sends small XML font descriptions through a temporary file into a GlyphTable and checks the
 * records, metrics and text widths that come out. Described makes that round trip for the tests
 * that need a table. One example font serves both the reading and the measuring test, so changing
 * a number in it shifts the expectations of both. The rules that turn an entry's name into a
 * character code are tested directly, without a file.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/storage/PropertyFile.h"
#include "platform/graphics/GlyphTable.h"
#include "tests/platform/graphics/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// The table a description file gives.
GlyphTable Described(const std::string& xml) {
  // The folder has to live until the tree is loaded. The returned table is used after both folder
  // and tree are gone.
  TempDir folder;
  imagefixtures::WriteFile(folder.File("font.xml"), xml);
  Ref<PropertyFile> tree(new PropertyFile());
  tree->SetStorageMode(kStoragePlainDisk);
  EXPECT_TRUE(tree->Load(folder.File("font.xml")));
  GlyphTable table;
  table.Read(tree.get());
  return table;
}

// The entries are chosen for their special cases: a repeated double quote, hexadecimal names, an
// entry named by a space whose width of 30 must not replace spacewidth 4, and box heights that
// change from 14 to 15 along the list.
const char* const kExample = R"(<root>
  <Node id="charsetinfo" sidepad="1" toppad="2" bottompad="3" charspacing="1"
        spacewidth="4" lineheight="15" baseline="11"/>
  <Vector id="charset">
    <Glyph id="A" x="0" y="0" w="9" h="14" width="8" offsetx="-2"/>
    <Glyph id="&quot;" x="10" y="0" w="4" h="14" width="5" offsetx="0"/>
    <Glyph id="&quot;" x="15" y="0" w="2" h="14" width="3" offsetx="0"/>
    <Glyph id="#e9" x="18" y="0" w="8" h="14" width="8" offsetx="0"/>
    <Glyph id="#20ac" x="27" y="5" w="9" h="15" width="9" offsetx="-1"/>
    <Glyph id=" " x="40" y="0" w="3" h="15" width="30" offsetx="0"/>
  </Vector>
</root>)";

}  // namespace

TEST(GlyphTable, ReadsTheDescriptionOfAFont) {
  const GlyphTable table = Described(kExample);
  EXPECT_EQ(table.SidePad(), 1);
  EXPECT_EQ(table.TopPad(), 2);
  EXPECT_EQ(table.BottomPad(), 3);
  EXPECT_EQ(table.CharSpacing(), 1);
  EXPECT_EQ(table.SpaceWidth(), 4);
  EXPECT_EQ(table.LineHeight(), 15);
  EXPECT_EQ(table.Baseline(), 11);
  EXPECT_EQ(table.Height(), 15);  // the last entry's h
  ASSERT_NE(table.Find(u'A'), nullptr);
  EXPECT_EQ(table.Find(u'A')->w, 9);
  EXPECT_EQ(table.Find(u'A')->advance, 8);
  EXPECT_EQ(table.Find(u'A')->offsetx, -2);
  ASSERT_NE(table.Find(u'"'), nullptr);
  EXPECT_EQ(table.Find(u'"')->x, 10);
  ASSERT_NE(table.Find(u'\''), nullptr);  // the second double quote
  EXPECT_EQ(table.Find(u'\'')->x, 15);
  ASSERT_NE(table.Find(u'\u00e9'), nullptr);
  EXPECT_EQ(table.Find(u'\u00e9')->x, 18);
  ASSERT_NE(table.Find(u'\u20ac'), nullptr);
  EXPECT_EQ(table.Find(u'\u20ac')->y, 5);
  EXPECT_TRUE(table.HasGlyph(u' '));
  EXPECT_EQ(table.Find(u' '), nullptr);  // a record named by a space is never used
  EXPECT_FALSE(table.HasGlyph(u'B'));
  // All six entries count, including the second quote, stored as the apostrophe, and the space
  // that Find does not return.
  EXPECT_EQ(table.GlyphCount(), 6u);
}

// A one-byte name is its own code, read as unsigned, so a lone "#" is 0x23. A longer name needs
// "#" and hexadecimal digits to its end, of which the low 16 bits are kept: 1f600 becomes F600. An
// empty name yields code 0, which is not the same as no code.
TEST(GlyphTable, NamesGiveTheirCodeOrNone) {
  struct Case {
    const char* name;
    int expected;  // -1: no code
  } cases[] = {
      {"A", 'A'},    {"", 0},           {"\xE9", 0xE9},     {"\xFF", 0xFF},
      {"#e9", 0xE9}, {"#20AC", 0x20AC}, {"#1f600", 0xF600}, {"#", 0x23},
      {"#41zz", -1}, {"AB", -1},        {"\xC3\xA9", -1},  // a UTF-8 e-acute is two bytes
      {"0x41", -1},
  };
  for (const Case& c : cases) {
    const std::optional<uint16_t> code = GlyphTable::GlyphCode(c.name);
    // -1 lies outside the range of uint16_t, so "no code" cannot be confused with the valid code
    // 0.
    EXPECT_EQ(code ? int{*code} : -1, c.expected) << c.name;
  }
}

TEST(GlyphTable, EntriesOfTheWrongKindAreSkipped) {
  const GlyphTable table = Described(R"(<root>
    <Node id="charsetinfo">
      <Integer id="sidepad" value="#10"/>
      <Integer id="lineheight" value="0"/>
    </Node>
    <Vector id="charset">
      <Glyph id="A" w="3" h="12" width="4"/>
      <Integer id="B" value="5"/>
      <Glyph id="#41zz" w="3" h="99" width="4"/>
      <Glyph id="&quot;" h="12" width="2"/>
      <Glyph id="&quot;" h="12" width="3"/>
      <Glyph id="&quot;" h="12" width="6"/>
      <Glyph id="C" width="7"/>
    </Vector>
  </root>)");
  // A "#" marks a hexadecimal number, so "#10" is 16.
  EXPECT_EQ(table.SidePad(), 16);
  EXPECT_FALSE(table.HasGlyph(u'B'));
  // The first quote keeps its own place; only the repeats go to the apostrophe, first with advance
  // 3 and then with 6.
  EXPECT_EQ(table.Find(u'"')->advance, 2);
  EXPECT_EQ(table.Find(u'\'')->advance, 6);  // the third overwrites the apostrophe
  // An entry without w and h is an empty rectangle that still advances; its h of 0 is
  // the box height and so the line height.
  EXPECT_EQ(table.Find(u'C')->w, 0);
  EXPECT_EQ(table.Find(u'C')->advance, 7);
  EXPECT_EQ(table.Height(), 0);
  EXPECT_EQ(table.LineHeight(), 0);

  // The two containers have swapped kinds here: a vector holds the metrics and a node the glyphs.
  // Neither is read, so the side pad stays 0 and there are no records.
  const GlyphTable wrongKinds = Described(R"(<root>
    <Vector id="charsetinfo"><Integer id="sidepad" value="3"/></Vector>
    <Node id="charset"><Glyph id="A" w="3" h="12" width="4"/></Node>
  </root>)");
  EXPECT_EQ(wrongKinds.SidePad(), 0);
  EXPECT_EQ(wrongKinds.GlyphCount(), 0u);
  EXPECT_EQ(wrongKinds.MeasureText(u"AAA", 0, GlyphTable::kToEnd, false), 0);
}

TEST(GlyphTable, LineHeightFallsBackToTheBoxHeight) {
  // An absent, a zero and a negative line height are all treated as not given.
  for (const char* lineHeight : {"", "lineheight=\"0\"", "lineheight=\"-4\""}) {
    const GlyphTable table = Described(std::string("<root><Node id=\"charsetinfo\" ") + lineHeight +
                                       "/><Vector id=\"charset\"><G id=\"A\" h=\"9\"/>"
                                       "<G id=\"B\" h=\"13\"/></Vector></root>");
    EXPECT_EQ(table.LineHeight(), 13) << lineHeight;
  }
}

TEST(GlyphTable, MeasuresAdvancesSpacingAndPads) {
  const GlyphTable table = Described(kExample);
  // sidepad 1, charspacing 1, spacewidth 4; A: w 9, advance 8, offsetx -2.
  struct Case {
    const char16_t* text;
    // The range runs from start to start + count and is then cut to the text. With start -3 and
    // count 5 it ends before index 2, which leaves characters 0 and 1: 2 x 9 + 2 = 20.
    int32_t start;
    int32_t count;
    // Precise measuring takes the glyph's box and left offset into account, so a single A measures
    // 15 instead of 11. Spaces have no box and measure the same either way.
    bool precise;
    int32_t expected;
  } cases[] = {
      {u"", 0, GlyphTable::kToEnd, false, 2},
      {u"AAA", 2, 0, false, 2},
      {u"AAA", 3, 5, false, 2},
      {u"A", 0, 1, false, 8 + 1 + 2},
      {u"A", 0, 1, true, 9 + 1 + 2 + 1 + 2},  // max(w, advance) + 1 - offsetx + spacing + pads
      {u"A A", 0, GlyphTable::kToEnd, false, 9 + 5 + 9 + 2},
      {u"AxA", 0, GlyphTable::kToEnd, false, 9 + 9 + 2},  // no record: nothing added
      {u"  ", 0, 2, true, 10 + 2},
      {u"AAAA", 1, 2, false, 18 + 2},
      {u"AAAA", -3, 5, false, 18 + 2},                  // the start counts from 0
      {u"AAAA", 2, GlyphTable::kToEnd, false, 18 + 2},  // to the end whatever the start
      {u"AAAA", 3, 0x7FFFFFFE, false, 9 + 2},           // the sum cannot overflow
      {u"AAAA", -0x7FFFFFFF, 0x7FFFFFFE, false, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.MeasureText(c.text, c.start, c.count, c.precise), c.expected)
        << "case " << &c - cases;
  }
}
