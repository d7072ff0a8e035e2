/*
 * Checks drawing onto a surface that stores 5-6-5 colours in 16 bits and keeps its alpha bytes in
 * a separate plane. Helpers build a one-row 32-bit image, draw it through a canvas created from
 * the target, and read colours and alpha back as vectors in row order, so a test can compare a
 * complete surface at once. A 32-bit image is drawn through a converted copy that it holds on to,
 * so pixel edits show after it is marked changed. The last tests sweep random arguments against a
 * small clip and compare vector row routines with scalar ones.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/scene/PointPath.h"
#include "os/ddraw/DirectDrawScript.h"
#include "platform/graphics/Canvas16.h"
#include "platform/graphics/ChannelMask.h"
#include "platform/graphics/DDSurface.h"
#include "platform/graphics/PixelBlend16.h"
#include "platform/graphics/RowKernels16.h"
#include "tests/platform/graphics/GraphicsFixtures.h"

namespace {

// Every field is at its maximum (31, 63, 31), so a blend between this and 0 takes the largest step
// a field can make.
constexpr uint16_t kWhite = 0xFFFF;

// A one-row 32-bit image of the given pixels.
Ref<Surface32> Row(std::vector<uint32_t> pixels, bool usesAlpha) {
  Ref<Surface32> image = MakeSurface(static_cast<int32_t>(pixels.size()), 1);
  for (size_t i = 0; i < pixels.size(); ++i)
    PixelAt(image.get(), static_cast<int32_t>(i), 0) = pixels[i];
  image->SetUsesAlpha(usesAlpha);
  return image;
}

// The pixel at (x, y) lands at index y * width + x, the same order as Alphas, so both vectors can
// be checked against the same positions.
std::vector<uint16_t> Colours(Surface* surface) {
  std::vector<uint16_t> all;
  for (int32_t y = 0; y < surface->GetHeight(); ++y)
    for (int32_t x = 0; x < surface->GetWidth(); ++x) all.push_back(Colour16At(surface, x, y));
  return all;
}

// Reads width * height consecutive bytes, so it needs a surface that has an alpha plane whose rows
// follow each other without padding.
std::vector<uint8_t> Alphas(Surface16* surface) {
  return std::vector<uint8_t>(
      surface->GetAlphaPlane(),
      surface->GetAlphaPlane() + surface->GetWidth() * surface->GetHeight());
}

// `image` drawn at canvas alpha `alpha` over a row of `target` colours.
std::vector<uint16_t> Draw(Surface* image, uint16_t target, int32_t alpha) {
  // The target has the image's width, so the result holds one entry per image pixel and nothing is
  // lost to clipping.
  Ref<Surface16> surface = MakeSurface16(image->GetWidth(), 1, target);
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->SetAlpha(alpha);
  canvas->DrawImage(image, 0, 0);
  return Colours(surface.get());
}

// The canvas keeps the 32-bit colour beside its packed form. 0xFFFF8040 packs to red 255 >> 3 =
// 31, green 128 >> 2 = 32 and blue 64 >> 3 = 8, which is 0xFC08. The low bits lost in packing must
// still be there when the colour is read back.
TEST(Canvas16Test, ColourIsPackedForDrawingAndReadBackAsSet) {
  Ref<Surface16> surface = MakeSurface16(2, 1);
  Ref<Canvas16> canvas(static_cast<Canvas16*>(surface->CreateCanvas()));
  canvas->SetColor(0xFFFF8040);
  EXPECT_EQ(canvas->GetPackedColor(), Rgb565(31, 32, 8));
  EXPECT_EQ(canvas->GetPackedColor(), 0xFC08);
  EXPECT_EQ(canvas->GetColor(), 0xFFFF8040u);
  // Saving and restoring the colour, as labels do, keeps what is drawn.
  canvas->SetColor(canvas->GetColor());
  canvas->PlotPixel(0, 0);
  EXPECT_EQ(Colour16At(surface.get(), 0, 0), 0xFC08);
}

// Each field becomes d + ((c - d) * a >> 8), with the product kept signed. From 0 to 31 at 128
// that is 3968 >> 8 = 15.
TEST(Canvas16Test, BlendMovesEachFieldBySignedProductShiftedDown) {
  struct Case {
    uint16_t d, c;
    int32_t a;
    uint16_t expected;
  };
  // The fourth case mixes directions at 64: red 10 + (640 >> 8) = 12, green 20 + (-640 >> 8) = 17,
  // blue 30 + (-1920 >> 8) = 22. At 255 a field rising from 0 to 31 stops at 30, so a blend never
  // quite reaches the colour and exact results need a copy instead.
  const Case cases[] = {
      {0, kWhite, 128, Rgb565(15, 31, 15)},
      // (0 - 31) x 128 >> 8 rounds towards minus infinity: -16.
      {kWhite, 0, 128, Rgb565(15, 31, 15)},
      {0, kWhite, 255, Rgb565(30, 62, 30)},
      {Rgb565(10, 20, 30), Rgb565(20, 10, 0), 64, Rgb565(12, 17, 22)},
      {Rgb565(10, 20, 30), Rgb565(20, 10, 0), 0, Rgb565(10, 20, 30)},
  };
  for (const Case& c : cases) EXPECT_EQ(Blend565(c.d, c.c, c.a), c.expected) << c.a;
}

TEST(Canvas16Test, PixelsRectsAndLinesWriteThePackedColourAndBlendBelowFullAlpha) {
  Ref<Surface16> surface = MakeSurface16(7, 5, 0, 9);
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->SetColor(0xFFFFFFFF);
  // The arguments are a corner and a size: columns 1 to 5 and rows 1 to 3. The checks below take
  // the first and last pixel inside and neighbours just outside.
  canvas->FillRect(1, 1, 5, 3);
  EXPECT_EQ(Colour16At(surface.get(), 1, 1), kWhite);
  EXPECT_EQ(Colour16At(surface.get(), 5, 3), kWhite);
  EXPECT_EQ(Colour16At(surface.get(), 0, 1), 0);
  EXPECT_EQ(Colour16At(surface.get(), 6, 3), 0);
  EXPECT_EQ(Colour16At(surface.get(), 1, 4), 0);
  canvas->SetColor(0);
  canvas->SetAlpha(128);
  canvas->PlotPixel(2, 2);
  EXPECT_EQ(Colour16At(surface.get(), 2, 2), Rgb565(15, 31, 15));
  canvas->SetAlpha(255);
  // The line passes through (3, 2), which the rectangle left white, so the 0 found there must come
  // from the line. At canvas alpha 255 the colour is written unblended.
  canvas->DrawLine(0, 0, 6, 4);
  EXPECT_EQ(Colour16At(surface.get(), 0, 0), 0);
  EXPECT_EQ(Colour16At(surface.get(), 3, 2), 0);
  // No colour operation touches the alpha plane.
  EXPECT_EQ(Alphas(surface.get()), std::vector<uint8_t>(35, 9));
  // A line with an end outside the clip draws nothing.
  canvas->SetColor(0xFFFFFFFF);
  // Column 7 is one past the last column. The line is dropped as a whole rather than cut at the
  // edge, so even (3, 4), which lies on it and inside the surface, stays 0.
  canvas->DrawLine(0, 4, 7, 4);
  EXPECT_EQ(Colour16At(surface.get(), 3, 4), 0);
}

// The rectangle spans columns -2 to 6 and is cut to the full width of 5, so three complete rows
// are filled. A fill that treats them as one long run must still stop before row 4, and rows 0 and
// 4 would show an overrun.
TEST(Canvas16Test, WholeRowFillsStopAtTheRectangle) {
  for (int32_t alpha : {255, 128}) {
    Ref<Surface16> surface = MakeSurface16(5, 5, 0x0801, 3);
    Ref<Canvas> canvas(surface->CreateCanvas());
    canvas->SetColor(0xFF3366CC);
    canvas->SetAlpha(alpha);
    canvas->FillRect(-2, 1, 9, 3);
    // 0x3339 is 0xFF3366CC packed: 51 >> 3 = 6, 102 >> 2 = 25 and 204 >> 3 = 25. Below full alpha
    // the expected value is one blend, so a pixel painted twice would differ.
    const uint16_t filled = alpha == 255 ? 0x3339 : Blend565(0x0801, 0x3339, alpha);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(Colour16At(surface.get(), x, y), y >= 1 && y <= 3 ? filled : 0x0801) << y;
    EXPECT_EQ(Alphas(surface.get()), std::vector<uint8_t>(25, 3));
  }
}

// Channel 0 writes the alpha plane and leaves the colour. Channels 1 to 3 address red, green and
// blue, and the other channel numbers tried set the colour to 0 and leave alpha. In the rectangle
// form red takes value & 31, so 255 gives 31 but 128 gives 0, and blue 0x45 (69) gives 5.
TEST(Canvas16Test, ChannelWritesFollowTheFieldRules) {
  struct Case {
    int32_t channel, value;
    uint16_t colour;
    uint8_t alpha;
  };
  // Each field starts at neither 0 nor its maximum, so clearing or filling the wrong one is
  // visible.
  const uint16_t start = Rgb565(21, 42, 11);
  // Rectangle form: channels 1 to 3 take the value's low bits unscaled.
  const Case rect[] = {
      {0, 77, start, 77},
      {1, 255, Rgb565(31, 42, 11), 5},
      {1, 128, Rgb565(0, 42, 11), 5},
      {2, 0x2A, Rgb565(21, 0x2A, 11), 5},
      {3, 0x45, Rgb565(21, 42, 5), 5},
      {7, 255, 0, 5},
  };
  for (const Case& c : rect) {
    Ref<Surface16> surface = MakeSurface16(3, 2, start, 5);
    Ref<Canvas> canvas(surface->CreateCanvas());
    canvas->FillRectChannel(c.channel, c.value, 0, 0, 3, 2);
    EXPECT_EQ(Colours(surface.get()), std::vector<uint16_t>(6, c.colour)) << c.channel;
    EXPECT_EQ(Alphas(surface.get()), std::vector<uint8_t>(6, c.alpha)) << c.channel;
  }
  // Pixel form: channels 1 to 3 clear the field.
  const Case pixel[] = {
      {0, 200, start, 200},
      {1, 255, Rgb565(0, 42, 11), 5},
      {2, 255, Rgb565(21, 0, 11), 5},
      {3, 255, Rgb565(21, 42, 0), 5},
      {9, 255, 0, 5},
  };
  for (const Case& c : pixel) {
    Ref<Surface16> surface = MakeSurface16(2, 1, start, 5);
    Ref<Canvas> canvas(surface->CreateCanvas());
    canvas->SetPixelChannel(c.channel, c.value, 1, 0);
    EXPECT_EQ(Colour16At(surface.get(), 1, 0), c.colour) << c.channel;
    EXPECT_EQ(AlphaAt(surface.get(), 1, 0), c.alpha) << c.channel;
    // Must come before the line below, which overwrites this pixel. It shows that the single-pixel
    // write left its neighbour alone.
    EXPECT_EQ(Colour16At(surface.get(), 0, 0), start);
    canvas->SetLineChannel(c.channel, c.value, 0, 0, 1, 0);
    EXPECT_EQ(Colour16At(surface.get(), 0, 0), c.colour) << c.channel;
  }
}

// Pixels are handled in groups of four with the remainder one by one, so rows of five cover both
// paths. When the canvas alpha is 128, an opaque pixel goes in at 255 x 128 >> 8 = 127, and blue
// becomes 31 x 127 >> 8 = 15.
TEST(Canvas16Test, ImageWithAlphaCopiesFourOpaquePixelsAndBlendsMixedGroups) {
  const uint16_t blue = Rgb565(0, 0, 31);
  // Four opaque pixels and a lone opaque fifth are copied exactly.
  Ref<Surface32> opaque = Row(std::vector<uint32_t>(5, 0xFF0000FF), true);
  EXPECT_EQ(Draw(opaque.get(), 0, 255), std::vector<uint16_t>(5, blue));
  // A group with one translucent pixel blends all four, the opaque ones by 255 (30 of 31).
  Ref<Surface32> mixed = Row({0xFF0000FF, 0x800000FF, 0x000000FF, 0xFF0000FF}, true);
  EXPECT_EQ(Draw(mixed.get(), 0, 255),
            (std::vector<uint16_t>{Rgb565(0, 0, 30), Rgb565(0, 0, 15), 0, Rgb565(0, 0, 30)}));
  // Four transparent pixels are skipped.
  Ref<Surface32> clear = Row(std::vector<uint32_t>(4, 0x000000FF), true);
  // The skipped pixels hold blue under a zero alpha byte, so writing them anyway would turn white
  // into 0x001F.
  EXPECT_EQ(Draw(clear.get(), kWhite, 255), std::vector<uint16_t>(4, kWhite));
  // Below full alpha every pixel goes in at (alpha x canvas alpha) >> 8.
  EXPECT_EQ(Draw(opaque.get(), 0, 128), std::vector<uint16_t>(5, Rgb565(0, 0, 15)));
  // An image without alpha is copied, or blended by the canvas alpha.
  Ref<Surface32> plain = Row(std::vector<uint32_t>(3, 0x000000FF), false);
  // The alpha bytes are 0 here, but the image is flagged as not using alpha, so they are ignored
  // and blue is copied in full.
  EXPECT_EQ(Draw(plain.get(), 0, 255), std::vector<uint16_t>(3, blue));
  // The canvas alpha alone sets the step: 31 x 64 >> 8 = 7.
  EXPECT_EQ(Draw(plain.get(), 0, 64), std::vector<uint16_t>(3, Rgb565(0, 0, 7)));
}

// Four zero mask bytes form a group that can be skipped, and the fifth is a lone pixel. It blends
// at 255 x 255 >> 8 = 254, taking Rgb565(3, 3, 3) to Rgb565(30, 62, 30), short of white even at
// full mask and full alpha.
TEST(Canvas16Test, MaskPaintsByMaskTimesAlphaAndSkipsZeroBytes) {
  Ref<Surface32> source = MakeSurface(5, 1);
  const uint32_t alphas[] = {0, 0, 0, 0, 255};
  for (int x = 0; x < 5; ++x) PixelAt(source.get(), x, 0) = alphas[x] << 24;
  Ref<ChannelMask> mask(CreateChannelMask(source.get(), 0));
  Ref<Surface16> surface = MakeSurface16(5, 1, Rgb565(3, 3, 3));
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->SetColor(0xFFFFFFFF);
  canvas->FillMask(mask.get(), 0, 0);
  EXPECT_EQ(Colours(surface.get()),
            (std::vector<uint16_t>{Rgb565(3, 3, 3), Rgb565(3, 3, 3), Rgb565(3, 3, 3),
                                   Rgb565(3, 3, 3), Blend565(Rgb565(3, 3, 3), kWhite, 254)}));
}

// The source alphas are 200, 200 and 16 against a plane of 120, 230 and 50. Max keeps the larger
// of each pair and gives 200, 230, 50; Min on that result gives 200, 200, 16. The steps build on
// each other, so their order matters.
TEST(Canvas16Test, ChannelOperationsWorkOnAlphaPlanesFromTheDisplayCopy) {
  Ref<Surface32> glyph = Row({0xC8000000, 0xC8000000, 0x10000000}, true);
  Ref<Surface16> surface = MakeSurface16(3, 1, 0x1234, 0);
  AlphaAt(surface.get(), 0, 0) = 120;
  AlphaAt(surface.get(), 1, 0) = 230;
  AlphaAt(surface.get(), 2, 0) = 50;
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->MaxChannel(glyph.get(), 0, 0, 0);
  EXPECT_EQ(Alphas(surface.get()), (std::vector<uint8_t>{200, 230, 50}));
  // Channel 2 here and 3 below still act on the alpha plane: for these three image operations the
  // channel number does not select a colour field.
  canvas->MinChannel(glyph.get(), 2, 0, 0);
  EXPECT_EQ(Alphas(surface.get()), (std::vector<uint8_t>{200, 200, 16}));
  // Drawn from column 1, the three-pixel source is cut to two, and both written bytes are 200.
  canvas->CopyChannel(glyph.get(), 3, 1, 0);
  EXPECT_EQ(Alphas(surface.get()), (std::vector<uint8_t>{200, 200, 200}));
  EXPECT_EQ(Colours(surface.get()), std::vector<uint16_t>(3, 0x1234));
  // A mask source rectangle reaching past the mask is cut to it.
  Ref<ChannelMask> mask(CreateChannelMask(glyph.get(), 0));
  // Starting at mask column 1 leaves two bytes, 200 and 16, however wide the request. They go to
  // columns 0 and 1, and column 2 keeps its 200.
  canvas->SetChannelFromMask(mask.get(), 0, 0, 0, 1, 0, 40, 1);
  EXPECT_EQ(Alphas(surface.get()), (std::vector<uint8_t>{200, 16, 200}));
}

TEST(Canvas16Test, CopyImageTakesColoursAndAlphaBytes) {
  Ref<Surface32> image = Row({0x40FF0000, 0x8000FF00}, true);
  Ref<Surface16> surface = MakeSurface16(3, 1, 0, 1);
  Ref<Canvas> canvas(surface->CreateCanvas());
  // At canvas alpha 0 a blend would change nothing, so the colours found below show that CopyImage
  // ignores the canvas alpha.
  canvas->SetAlpha(0);
  canvas->CopyImage(image.get(), 1, 0, 0, 0, 2, 1);
  EXPECT_EQ(Colours(surface.get()), (std::vector<uint16_t>{0, 0xF800, 0x07E0}));
  EXPECT_EQ(Alphas(surface.get()), (std::vector<uint8_t>{1, 0x40, 0x80}));
}

TEST(Canvas16Test, DisplayCopyIsMadeOnceAndRefreshedWhenTheImageChanges) {
  Ref<Surface32> image = Row({0xFFFF0000}, false);
  Ref<Surface16> surface = MakeSurface16(1, 1);
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->DrawImage(image.get(), 0, 0);
  // A bare pointer, compared by identity while the image still holds the copy. Finding the same
  // pointer after the refresh shows that the existing copy was refilled rather than replaced.
  Surface* copy = image->GetDisplayCopy();
  ASSERT_NE(copy, image.get());
  EXPECT_EQ(Colour16At(surface.get(), 0, 0), 0xF800);
  PixelAt(image.get(), 0, 0) = 0xFF00FF00;
  canvas->DrawImage(image.get(), 0, 0);
  EXPECT_EQ(Colour16At(surface.get(), 0, 0), 0xF800);  // not marked changed: the old copy
  image->SetChanged(true);
  canvas->DrawImage(image.get(), 0, 0);
  EXPECT_EQ(image->GetDisplayCopy(), copy);
  EXPECT_FALSE(image->IsChanged());
  EXPECT_EQ(Colour16At(surface.get(), 0, 0), 0x07E0);
  // A 32-bit canvas takes the image back as its own copy.
  Ref<Surface32> other = MakeSurface(1, 1);
  // Preparing for a 32-bit canvas drops the 16-bit copy, so a later draw on a 16-bit canvas would
  // need a new conversion.
  Ref<Canvas>(other->CreateCanvas())->PrepareImage(image.get());
  EXPECT_EQ(image->GetDisplayCopy(), image.get());
  // A 16-bit image is its own copy, even when marked changed.
  Ref<Surface16> small = MakeSurface16(1, 1, 0x001F, 255);
  small->SetUsesAlpha(false);
  // The changed flag must not start a conversion here: the image is already in the canvas's
  // format.
  small->SetChanged(true);
  canvas->DrawImage(small.get(), 0, 0);
  EXPECT_EQ(small->GetDisplayCopy(), small.get());
  EXPECT_EQ(Colour16At(surface.get(), 0, 0), 0x001F);
}

TEST(Canvas16Test, TransformedImagesSampleNearestAndSmoothFormsMatch) {
  Ref<Surface32> image = MakeSurface(4, 4);
  // A fixed seed gives the same image on each run, so a mismatch can be reproduced.
  std::mt19937 random(7);
  FillRandom(image.get(), random);
  for (bool usesAlpha : {false, true}) {
    image->SetUsesAlpha(usesAlpha);
    for (int32_t alpha : {255, 90}) {
      Ref<Surface16> plain = MakeSurface16(12, 12, 0x1111);
      Ref<Surface16> smooth = MakeSurface16(12, 12, 0x1111);
      Ref<Canvas> a(plain->CreateCanvas());
      Ref<Canvas> b(smooth->CreateCanvas());
      a->SetAlpha(alpha);
      b->SetAlpha(alpha);
      a->DrawImageRotated(image.get(), 0.7, 1.5, 4, 2, 0, 0, 4, 4, 2, 2);
      b->DrawImageRotatedSmooth(image.get(), 0.7, 1.5, 4, 2, 0, 0, 4, 4, 2, 2);
      EXPECT_EQ(Colours(plain.get()), Colours(smooth.get()));
      // Guards the comparison above, which would also hold if neither canvas had drawn anything.
      // 144 is 12 x 12.
      EXPECT_NE(Colours(plain.get()), std::vector<uint16_t>(144, 0x1111));
      // Drawn over the rotated result. Both targets were just found equal, so any new difference
      // comes from scaling.
      a->DrawImageScaled(image.get(), 0, 0, 4, 4, 0, 0, 12, 12);
      b->DrawImageScaledSmooth(image.get(), 0, 0, 4, 4, 0, 0, 12, 12);
      EXPECT_EQ(Colours(plain.get()), Colours(smooth.get()));
    }
  }
  // Stretched twice, an opaque image repeats each pixel in a 2 x 2 block.
  image->SetUsesAlpha(false);
  Ref<Surface16> target = MakeSurface16(8, 8);
  Ref<Canvas> canvas(target->CreateCanvas());
  canvas->DrawImageScaled(image.get(), 0, 0, 4, 4, 0, 0, 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(Colour16At(target.get(), x, y), PackRgb565(PixelAt(image.get(), x / 2, y / 2)));
  // A tiny scale draws nothing.
  const std::vector<uint16_t> before = Colours(target.get());
  // At this scale four pixels shrink to 0.0002 of one. The reciprocal of the next scale, 1e-300,
  // is far outside the range of an integer. Neither call may alter the target.
  canvas->DrawImageRotated(image.get(), 0.0, 0.00005, 0, 0, 0, 0, 4, 4, 0, 0);
  canvas->DrawImageRotated(image.get(), 0.0, 1e-300, 0, 0, 0, 0, 4, 4, 0, 0);
  EXPECT_EQ(Colours(target.get()), before);
}

// The script is shared state outside the test object, so it is reset on both sides and no test
// inherits results from another.
class Canvas16DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDirectDrawScript(); }
  void TearDown() override { ResetDirectDrawScript(); }
};

TEST_F(Canvas16DisplayTest, TheScreenHasNoAlphaPlaneToChange) {
  auto* back = new IDirectDrawSurface7(8, 4, 16, DDSCAPS_OFFSCREENPLAIN);
  Ref<DDSurface16> wrapper(WrapDirectDrawSurface16(back));
  // Gives up the creator's reference. The wrapper holds its own, so `back` can be read for as long
  // as `wrapper` lives.
  back->Release();
  Ref<Canvas> canvas(wrapper->CreateCanvas());
  Ref<Surface32> glyph = MakeSurface(8, 4, 0xFFFFFFFF);
  Ref<ChannelMask> mask(CreateChannelMask(glyph.get(), 0));
  canvas->MaxChannel(glyph.get(), 0, 0, 0);
  canvas->MinChannel(glyph.get(), 0, 0, 0);
  canvas->CopyChannel(glyph.get(), 0, 0, 0);
  canvas->SetChannelFromMask(mask.get(), 0, 0, 0);
  canvas->FillRectChannel(0, 255, 0, 0, 8, 4);
  canvas->SetPixelChannel(0, 255, 1, 1);
  // Without an alpha plane the copy still delivers the colours, while the calls above have no
  // plane to write.
  canvas->CopyImage(glyph.get(), 0, 0, 0, 0, 8, 4);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(back->Memory())[0], kWhite);
  // Zeroing the word first makes the next check meaningful: a MaxChannel that fell through to the
  // colours would raise it again.
  reinterpret_cast<uint16_t*>(back->Memory())[0] = 0;
  canvas->MaxChannel(glyph.get(), 0, 0, 0);
  EXPECT_EQ(reinterpret_cast<uint16_t*>(back->Memory())[0], 0);
  canvas->SetColor(0xFF0000FF);
  canvas->Clear();
  // Index 31 is the last pixel of 8 x 4, so Clear reached the end of the surface.
  EXPECT_EQ(reinterpret_cast<uint16_t*>(back->Memory())[31], 0x001F);
  // Every successful lock taken above has been matched by an unlock.
  EXPECT_EQ(back->LockDepth(), 0);
}

// Every operation with wild arguments on a small surface: the sanitiser sees any access
// outside the surfaces, and nothing outside the clip changes.
TEST(Canvas16Test, NoOperationReachesOutsideTheClipOrTheSurfaces) {
  std::mt19937 random(11);
  // Used for positions and sizes alike, so calls get negative sizes and rectangles far outside the
  // 9 x 6 surface.
  std::uniform_int_distribution<int32_t> coordinate(-40, 40);
  std::uniform_int_distribution<int32_t> channel(-1, 5);
  Ref<Surface32> image = MakeSurface(7, 5);
  FillRandom(image.get(), random);
  Ref<ChannelMask> mask(CreateChannelMask(image.get(), 1));
  Ref<Surface16> small = MakeSurface16(3, 3, 0x5555, 3);
  // 700 rounds give each of the 14 cases 50 turns. As 14 and 3 share no factor, each case meets
  // both canvas alphas.
  for (int round = 0; round < 700; ++round) {
    Ref<Surface16> surface = MakeSurface16(9, 6, 0x1234, 77);
    Ref<Canvas> canvas(surface->CreateCanvas());
    // The clip covers columns 1 to 7 and rows 1 to 4, leaving a one-pixel frame that must keep its
    // colour and alpha. The test in the final loop has to match these numbers.
    canvas->SetClip(1, 1, 7, 4);
    canvas->SetOrigin(coordinate(random) / 4, coordinate(random) / 4);
    canvas->SetAlpha(round % 3 == 0 ? 255 : 100);
    canvas->SetColor(0xFFFFFFFF);
    image->SetUsesAlpha(round % 2 == 0);
    // C++ does not fix the order in which a call's arguments are evaluated, so the same seed can
    // give different calls under another compiler. Print the arguments when tracing a failing
    // round.
    auto c = [&] { return coordinate(random); };
    switch (round % 14) {
      case 0:
        canvas->DrawImage(image.get(), c(), c(), c(), c(), c(), c());
        break;
      case 12:
      case 13: {
        Ref<PointPath> path(new PointPath());
        // Three to six corners, many of them off the surface.
        for (int i = 0; i < 3 + round % 4; ++i) path->AddPoint(c(), c());
        canvas->FillPolygon(path.get(), round % 14 == 13);
        canvas->FillPolygonChannel(0, 255, path.get(), true);
        break;
      }
      case 1:
        canvas->CopyImage(small.get(), c(), c(), c(), c(), c(), c());
        break;
      case 2:
        canvas->FillMask(mask.get(), c(), c(), c(), c(), c(), c());
        break;
      case 3:
        canvas->SetChannelFromMask(mask.get(), channel(random), c(), c(), c(), c(), c(), c());
        break;
      case 4:
        canvas->MaxChannel(image.get(), channel(random), c(), c(), c(), c(), c(), c());
        break;
      case 5:
        canvas->CopyChannel(small.get(), channel(random), c(), c(), c(), c(), c(), c());
        break;
      case 6:
        canvas->DrawImageRotated(image.get(), c() / 7.0, c() / 9.0, c(), c(), c(), c(), c(), c(),
                                 c(), c());
        break;
      case 7:
        canvas->DrawImageScaled(image.get(), c(), c(), c(), c(), c(), c(), c(), c());
        break;
      case 8:
        canvas->FillRectChannel(channel(random), c(), c(), c(), c(), c());
        break;
      case 9:
        canvas->DrawLineSmooth(c() / 3.0f, c() / 3.0f, c() / 3.0f, c() / 3.0f);
        break;
      case 10:
        canvas->FillSpan(c(), c(), c());
        break;
      // Reached for remainder 11 alone, since the other thirteen have their own labels.
      default:
        canvas->FillRect(c(), c(), c(), c());
        break;
    }
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < 9; ++x) {
        if (x >= 1 && x < 8 && y >= 1 && y < 5) continue;
        ASSERT_EQ(Colour16At(surface.get(), x, y), 0x1234) << round << " " << x << "," << y;
        ASSERT_EQ(AlphaAt(surface.get(), x, y), 77) << round << " " << x << "," << y;
      }
  }
}

// The vector rows give the scalar rows' pixels over random lengths, offsets and inputs.
TEST(RowKernels16Test, VectorRowsEqualScalarRows) {
  // A null table means the build has no vector form, so there is nothing to compare and the test
  // is skipped.
  const RowKernels16* fast = Sse2RowKernels16();
  if (fast == nullptr) GTEST_SKIP() << "no vector set in this build";
  const RowKernels16& scalar = ScalarRowKernels16();
  std::mt19937 random(5);
  std::uniform_int_distribution<int> word(0, 0xFFFF);
  std::uniform_int_distribution<int> kind(0, 4);
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 40 and offsets from 0 to 4, so at most 44 of the 64 elements are used.
    // 41 and 5 share no factor, so each pairing occurs within 205 rounds. Odd lengths exercise the
    // leftover pixels and offsets move the start off alignment.
    const int count = round % 41;
    const int offset = round % 5;
    std::vector<uint16_t> source(64), target(64);
    std::vector<uint8_t> alpha(64);
    for (int i = 0; i < 64; ++i) {
      source[i] = static_cast<uint16_t>(word(random));
      target[i] = static_cast<uint16_t>(word(random));
      // Two kinds in five force 0 or 255, the values with shortcuts, which plain random bytes
      // would rarely hit.
      const int k = kind(random);
      alpha[i] = k == 0 ? 0 : k == 1 ? 255 : static_cast<uint8_t>(word(random));
    }
    // Runs of whole groups of 0 or 255, so that the group tests are taken.
    if (round % 3 == 0) std::fill(alpha.begin() + offset, alpha.begin() + offset + 8, 255);
    // Starts four elements in, so with groups of four a mixed group can come before the zero ones.
    if (round % 3 == 1) std::fill(alpha.begin() + offset + 4, alpha.begin() + offset + 12, 0);
    const auto colour = static_cast<uint16_t>(word(random));
    const int a = word(random) % 256;
    // Runs both tables on copies of the same target and compares all 64 elements, so a write
    // before the offset or past the count shows too. A failed assertion leaves just this lambda,
    // and the remaining routines still run.
    auto check = [&](auto run) {
      std::vector<uint16_t> one = target, two = target;
      run(scalar, one.data() + offset);
      run(*fast, two.data() + offset);
      ASSERT_EQ(one, two) << round;
    };
    const uint16_t* s = source.data() + offset;
    const uint8_t* m = alpha.data() + offset;
    check([&](const RowKernels16& k, uint16_t* t) { k.fillColour(t, count, colour); });
    check([&](const RowKernels16& k, uint16_t* t) { k.blendColour(t, count, colour, a); });
    check([&](const RowKernels16& k, uint16_t* t) { k.blendConstant(t, s, count, a); });
    check([&](const RowKernels16& k, uint16_t* t) { k.blendByAlpha(t, s, m, count); });
    check([&](const RowKernels16& k, uint16_t* t) { k.blendByScaledAlpha(t, s, m, count, a); });
    check([&](const RowKernels16& k, uint16_t* t) { k.fillMask(t, m, count, colour, a); });
  }
}

}  // namespace
