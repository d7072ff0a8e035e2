// The same scene drawn on a 16-bit and on a 32-bit surface: the pictures agree within
// the precision of 5-6-5.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "core/scene/PointPath.h"
#include "core/storage/MediaArchive.h"
#include "platform/graphics/BitmapFont.h"
#include "platform/graphics/Canvas.h"
#include "tests/platform/graphics/GraphicsFixtures.h"
#include "tests/platform/graphics/ImageFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// The glyph boxes must match the sheet that SetUp paints: A takes columns 0 to 4 and B columns 6
// to 10 of a picture 12 wide and 7 high.
const char* const kFont = R"(<font>
  <Node id="charsetinfo" sidepad="1" charspacing="1" spacewidth="3"/>
  <Vector id="charset">
    <Glyph id="A" x="0" y="0" w="5" h="7" width="6" offsetx="0"/>
    <Glyph id="B" x="6" y="0" w="5" h="7" width="6" offsetx="0"/>
  </Vector>
</font>)";

// A picture whose colour and alpha change across it, with transparent and opaque parts.
Ref<Surface32> Sprite(int32_t width, int32_t height, uint32_t seed) {
  Ref<Surface32> image = MakeSurface(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // The first three columns are transparent, the last three opaque, and alpha rises between
      // them. In a sprite 24 wide, column 12 gets 12 * 255 / 24 = 127.
      const uint32_t alpha = x < 3           ? 0
                             : x > width - 4 ? 255
                                             : static_cast<uint32_t>(x * 255 / width);
      // The multiplication scatters the colour bits so that neighbouring pixels differ strongly.
      // The seed makes the arithmetic unsigned, so it wraps without undefined behaviour.
      const uint32_t colour = (x * 37 + y * 11 + seed) * 2654435761u & 0x00FFFFFF;
      PixelAt(image.get(), x, y) = alpha << 24 | colour;
    }
  return image;
}

class SceneDepthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sheet has gaps on every third diagonal. The A half is opaque white and the B half is
    // orange at alpha 0xA0, so text drawing meets empty, full and partial pixels.
    glyphs_ = MakeSurface(12, 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 11; ++x)
        if ((x + y) % 3 != 0) PixelAt(glyphs_.get(), x, y) = (x < 6 ? 0xFFFFFFFF : 0xA0FF8000);
    imagefixtures::WriteFile(dir_.File("font.xml"), kFont);
    // The flag doubles as the array index: fonts_[0] is loaded with mask false and fonts_[1] with
    // mask true. The font file has to be written before either load.
    for (bool mask : {false, true}) {
      fonts_[mask] = Ref<BitmapFont>(new BitmapFont());
      fonts_[mask]->Load(0x0040C0FF, glyphs_.get(), mask, dir_.File("font.xml"), kStoragePlainDisk);
    }
  }

  // Both depths get this same list of calls. Colour and alpha stay set on the canvas from one call
  // to the next, so each translucent step puts the alpha back to 255 before opaque drawing
  // follows.
  void DrawScene(Canvas* canvas) {
    Ref<Surface32> sprite = Sprite(24, 16, 1);
    Ref<Surface32> opaque = Sprite(13, 9, 2);
    // The picture still holds alpha 0 in its first three columns, but this flag tells the drawing
    // not to use them.
    opaque->SetUsesAlpha(false);
    canvas->SetColor(0xFF203040);
    canvas->Clear();
    canvas->SetColor(0xFFE0C010);
    canvas->FillRect(5, 5, 30, 20);
    canvas->SetAlpha(140);
    canvas->SetColor(0xFF10A0F0);
    // This rectangle overlaps the first one, so at alpha 140 it blends over two different
    // backgrounds.
    canvas->FillRect(20, 12, 31, 25);
    canvas->SetAlpha(255);
    canvas->DrawImage(sprite.get(), 8, 18);
    canvas->DrawImage(opaque.get(), 41, 3);
    canvas->SetAlpha(100);
    canvas->DrawImage(sprite.get(), 30, 30);
    canvas->DrawImage(opaque.get(), 2, 40);
    canvas->SetAlpha(255);
    canvas->DrawImageScaled(opaque.get(), 0, 0, 13, 9, 44, 40, 19, 17);
    canvas->DrawImageRotated(sprite.get(), 0.4, 1.0, 50, 20, 0, 0, 24, 16, 12, 8);
    Ref<PointPath> path(new PointPath());
    path->AddPoint(3, 30);
    path->AddPoint(25, 34);
    path->AddPoint(12, 58);
    canvas->SetColor(0xFFF04060);
    canvas->SetAlpha(200);
    canvas->FillPolygon(path.get(), false);
    canvas->SetAlpha(255);
    canvas->DrawLine(0, 63, 25, 45);
    canvas->SetFont(fonts_[false].get());
    canvas->DrawText(u"ABAB", 2, 2);
    canvas->SetFont(fonts_[true].get());
    canvas->SetColor(0xFFFFFFFF);
    canvas->DrawText(u"BA B", 28, 52);
  }

  TempDir dir_;
  Ref<Surface32> glyphs_;
  Ref<BitmapFont> fonts_[2];
};

TEST_F(SceneDepthTest, SixteenAndThirtyTwoBitPicturesAgreeWithinFiveSixFive) {
  Ref<Surface32> wide = MakeSurface(64, 64);
  Ref<Surface16> narrow = MakeSurface16(64, 64);
  // The temporary Ref keeps the canvas alive until DrawScene has returned.
  DrawScene(Ref<Canvas>(wide->CreateCanvas()).get());
  DrawScene(Ref<Canvas>(narrow->CreateCanvas()).get());
  int worst[3] = {0, 0, 0};
  int differing = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The 32-bit result is cut to 5-6-5 only now, after all blending, while the narrow surface
      // lost the low bits at each step. That is where the differences come from.
      const uint16_t expected = PackRgb565(PixelAt(wide.get(), x, y));
      const uint16_t got = Colour16At(narrow.get(), x, y);
      // The channels are compared one by one, since a single step of red changes the packed word
      // by 0x0800 and would look like a large error.
      const int d[3] = {std::abs((expected >> 11) - (got >> 11)),
                        std::abs(((expected >> 5) & 0x3F) - ((got >> 5) & 0x3F)),
                        std::abs((expected & 0x1F) - (got & 0x1F))};
      for (int i = 0; i < 3; ++i) worst[i] = std::max(worst[i], d[i]);
      // Up to 1364 of the 4096 pixels may differ, as 4096 / 3 gives 1365 and the bound is strict.
      if (expected != got) ++differing;
    }
  // One step at most, from blending in fewer bits.
  EXPECT_LE(worst[0], 1);
  EXPECT_LE(worst[1], 1);
  EXPECT_LE(worst[2], 1);
  // Most pixels are the same word.
  EXPECT_LT(differing, 64 * 64 / 3) << differing;
  // The scene really drew: text, polygon and images left their colours.
  EXPECT_NE(Colour16At(narrow.get(), 12, 40), PackRgb565(0xFF203040));
  // Pixel (3, 3) lies outside the rectangle that starts at (5, 5) and the images, so a changed
  // colour here comes from the first line of text.
  EXPECT_NE(Colour16At(narrow.get(), 3, 3), PackRgb565(0xFF203040));
  int ink = 0;
  for (int y = 52; y < 59; ++y)
    for (int x = 28; x < 50; ++x) ink += Colour16At(narrow.get(), x, y) != PackRgb565(0xFF203040);
  EXPECT_GT(ink, 10);
}

}  // namespace
