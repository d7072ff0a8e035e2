/*
 * Checks how a canvas over 32-bit pixels blends, copies and changes single channels. Images are
 * drawn over a row of known colour and the resulting pixels compared exactly, because full pairs
 * and a leftover last pixel follow different arithmetic. Ordinary drawing keeps the target's alpha
 * byte except in the constant-alpha blend, while CopyImage replaces it. The remaining tests show
 * that clipping comes before locking and that an image serves as its own display copy.
 */
#include <gtest/gtest.h>

#include "os/ddraw/DirectDrawScript.h"
#include "platform/graphics/Canvas32.h"
#include "platform/graphics/DDSurface.h"
#include "platform/graphics/Surface16.h"
#include "tests/platform/graphics/GraphicsFixtures.h"

namespace {

// A row image of the given pixels.
Ref<Surface32> Row(std::vector<uint32_t> pixels, bool usesAlpha) {
  Ref<Surface32> image = MakeSurface(static_cast<int32_t>(pixels.size()), 1);
  for (size_t i = 0; i < pixels.size(); ++i)
    PixelAt(image.get(), static_cast<int32_t>(i), 0) = pixels[i];
  image->SetUsesAlpha(usesAlpha);
  return image;
}

// `image` drawn at canvas alpha `alpha` over a row of `target`, the row's pixels after.
std::vector<uint32_t> Draw(Surface* image, uint32_t target, int32_t alpha) {
  Ref<Surface32> surface = MakeSurface(image->GetWidth(), 1, target);
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->SetAlpha(alpha);
  canvas->DrawImage(image, 0, 0);
  return Pixels(surface.get());
}

// Pixels are taken two at a time, and a pair is copied exactly when both are opaque. A lone pixel
// is blended at 255 x 255 >> 8 = 254 even when opaque, so the width decides whether the last
// column is exact.
TEST(Canvas32Test, OpaqueImageWithAlphaIsExactOnlyInFullPairs) {
  Ref<Surface32> even = Row({0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}, true);
  EXPECT_EQ(Draw(even.get(), 0x11000000, 255), (std::vector<uint32_t>(4, 0x110000FF)));
  // The lone third pixel blends at 255 x 254 >> 8 = 253.
  Ref<Surface32> odd = Row({0xFF0000FF, 0xFF0000FF, 0xFF0000FF}, true);
  EXPECT_EQ(Draw(odd.get(), 0, 255), (std::vector<uint32_t>{0xFF, 0xFF, 0xFD}));
  // A pair with one translucent pixel blends both: a = 128 x 255 >> 8 = 127, 255 x 127 >> 8.
  Ref<Surface32> mixed = Row({0xFF0000FF, 0x800000FF}, true);
  EXPECT_EQ(Draw(mixed.get(), 0, 255), (std::vector<uint32_t>{0xFD, 0x7E}));
  // Transparent pixels leave the target.
  Ref<Surface32> clear = Row({0x000000FF, 0x00FFFFFF, 0x000000FF}, true);
  // Two pixels form a pair and the third stands alone, so both paths must skip alpha 0. The middle
  // one is white underneath and would show if written.
  EXPECT_EQ(Draw(clear.get(), 0x12345678, 255), (std::vector<uint32_t>(3, 0x12345678)));
}

// Three pixels cover a pair and the leftover, which agree here.
TEST(Canvas32Test, ImageAlphaTimesCanvasAlpha) {
  // a = (200 x 128) >> 8 = 100: 0 + (255 x 100) >> 8 = 99.
  Ref<Surface32> image = Row({0xC80000FF, 0xC80000FF, 0xC80000FF}, true);
  EXPECT_EQ(Draw(image.get(), 0x44000000, 128), (std::vector<uint32_t>(3, 0x44000063)));
}

TEST(Canvas32Test, ConstantAlphaRoundsPairsAndTheLastPixelDifferently) {
  Ref<Surface32> white = Row({0x000000FF, 0x000000FF, 0x000000FF}, false);
  // Rising from 0, both forms cut 127.5 down to 127. They part when the colour falls, as the black
  // image below shows.
  EXPECT_EQ(Draw(white.get(), 0x00000000, 128), (std::vector<uint32_t>{0x7F, 0x7F, 0x7F}));
  Ref<Surface32> black = Row({0, 0, 0}, false);
  // Pairs: 255 + 0 - (255 x 128 >> 8) = 128; the single pixel: 255 + (-255 x 128) >> 8 = 127.
  // Pairs blend the alpha byte too; the single pixel's becomes 0.
  EXPECT_EQ(Draw(black.get(), 0xFF0000FF, 128),
            (std::vector<uint32_t>{0x80000080, 0x80000080, 0x7F}));
}

TEST(Canvas32Test, OpaqueImageWithoutAlphaKeepsTheTargetAlpha) {
  // The three alpha bytes differ from each other and from the target's 0x5A, so copying one along
  // with the colour would show.
  Ref<Surface32> image = Row({0x00112233, 0xFF445566, 0x80778899}, false);
  EXPECT_EQ(Draw(image.get(), 0x5A000000, 255),
            (std::vector<uint32_t>{0x5A112233, 0x5A445566, 0x5A778899}));
}

TEST(Canvas32Test, CopyImageTakesAllFourBytesWhateverTheAlpha) {
  Ref<Surface32> image = Row({0x00112233, 0x80445566, 0xFF778899}, true);
  Ref<Surface32> surface = MakeSurface(3, 1, 0xFFFFFFFF);
  Ref<Canvas> canvas(surface->CreateCanvas());
  // Alpha 0 would make a blend leave the white row unchanged, so a full match with the image shows
  // a plain copy.
  canvas->SetAlpha(0);
  canvas->CopyImage(image.get(), 0, 0, 0, 0, 3, 1);
  EXPECT_EQ(Pixels(surface.get()), Pixels(image.get()));
}

TEST(Canvas32Test, FillMaskPaintsTheColourByMaskTimesAlpha) {
  Ref<Surface32> glyph = Row({0xFF000000, 0x00000000, 0x80000000}, true);
  Ref<ChannelMask> mask(CreateChannelMask(glyph.get(), 0));
  Ref<Surface32> surface = MakeSurface(3, 1, 0x33000000);
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->SetColor(0x000000FF);
  // The mask bytes are 255, 0 and 128. The last gives 128 x 255 >> 8 = 127, then 255 x 127 >> 8 =
  // 126, or 0x7E. The target's alpha byte 0x33 stays.
  canvas->FillMask(mask.get(), 0, 0);
  // 255 x 255 >> 8 = 254: the colour is not reached; mask 0 leaves the pixel.
  EXPECT_EQ(Pixels(surface.get()), (std::vector<uint32_t>{0x330000FD, 0x33000000, 0x3300007E}));
}

// Channel 0 is the alpha byte and 1 to 3 are red, green and blue, from high byte to low. Channel 4
// for a copy and -1 for a mask leave the pixels alone. The steps run on one surface, so each
// expectation includes the earlier changes.
TEST(Canvas32Test, ChannelOperationsChangeOnlyTheChosenByte) {
  Ref<Surface32> image = Row({0xC8112233, 0x10445566}, true);
  Ref<Surface32> surface = MakeSurface(2, 1, 0x78AABBCC);
  PixelAt(surface.get(), 1, 0) = 0xE6AABBCC;
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->MaxChannel(image.get(), 0, 0, 0);
  // 200 over 120 raises it; 16 under 230 leaves it.
  EXPECT_EQ(Pixels(surface.get()), (std::vector<uint32_t>{0xC8AABBCC, 0xE6AABBCC}));
  canvas->MinChannel(image.get(), 0, 0, 0);
  EXPECT_EQ(Pixels(surface.get()), (std::vector<uint32_t>{0xC8AABBCC, 0x10AABBCC}));
  canvas->CopyChannel(image.get(), 2, 0, 0);
  EXPECT_EQ(Pixels(surface.get()), (std::vector<uint32_t>{0xC8AA22CC, 0x10AA55CC}));
  canvas->CopyChannel(image.get(), 4, 0, 0);
  EXPECT_EQ(Pixels(surface.get()), (std::vector<uint32_t>{0xC8AA22CC, 0x10AA55CC}));

  // The mask takes the image's blue bytes, 0x33 and 0x66, and the next call writes them to red:
  // the channel read and the channel written are chosen independently.
  Ref<ChannelMask> mask(CreateChannelMask(image.get(), 3));
  canvas->SetChannelFromMask(mask.get(), 1, 0, 0);
  EXPECT_EQ(Pixels(surface.get()), (std::vector<uint32_t>{0xC83322CC, 0x106655CC}));
  canvas->SetChannelFromMask(mask.get(), -1, 0, 0);
  EXPECT_EQ(Pixels(surface.get()), (std::vector<uint32_t>{0xC83322CC, 0x106655CC}));
}

// A scripted result left unused would otherwise hit the first lock of a later test, so the script
// is cleared before and after.
class Canvas32LockTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDirectDrawScript(); }
  void TearDown() override { ResetDirectDrawScript(); }
};

TEST_F(Canvas32LockTest, NothingLeftAfterClippingMeansNoLock) {
  auto* back = new IDirectDrawSurface7(8, 8, 32, DDSCAPS_OFFSCREENPLAIN);
  Ref<DDSurface32> wrapper(WrapDirectDrawSurface32(back));
  back->Release();
  Ref<Canvas> canvas(wrapper->CreateCanvas());
  Ref<Surface32> image = MakeSurface(4, 4, 0xFFFFFFFF);
  Ref<ChannelMask> mask(CreateChannelMask(image.get(), 0));
  // A scripted lock failure stays unused while no operation locks.
  ScriptDirectDrawResults("Lock", {E_FAIL});
  // Each call before the marked draw loses its area differently: a target past the right edge, a
  // source column past the image, a mask wholly left of the surface, a row below it, and a zero
  // width. Had one of them locked, it would have taken the failure, the marked draw would have
  // succeeded, and the loop below would find pixels.
  canvas->DrawImage(image.get(), 8, 0);
  canvas->CopyImage(image.get(), 0, 0, 4, 0, 2, 2);
  canvas->FillMask(mask.get(), -4, 0);
  canvas->MaxChannel(image.get(), 0, 0, 9);
  canvas->SetChannelFromMask(mask.get(), 0, 0, 0, 0, 0, 0, 4);
  canvas->DrawImage(image.get(), 0, 0);  // uses up the failure
  for (int i = 0; i < 64; ++i) EXPECT_EQ(reinterpret_cast<uint32_t*>(back->Memory())[i], 0u);
  canvas->DrawImage(image.get(), 0, 0);
  // White arrives without its alpha byte, because the target keeps its own 0. This draw also shows
  // that the failed lock left the canvas usable.
  EXPECT_EQ(reinterpret_cast<uint32_t*>(back->Memory())[0], 0x00FFFFFFu);
  EXPECT_EQ(back->LockDepth(), 0);
}

TEST(Canvas32Test, PrepareImageMakesTheImageItsOwnDisplayCopy) {
  Ref<Surface32> image = MakeSurface(2, 2);
  Ref<Surface16> old(CreateSurface16(2, 2));
  // The image takes a reference to its copy, so `old` now has two owners. The count of 1 checked
  // below shows that PrepareImage released it.
  image->SetDisplayCopy(old.get());
  image->SetChanged(true);
  image->SetUsesAlpha(false);
  Ref<Surface32> target = MakeSurface(2, 2);
  Ref<Canvas> canvas(target->CreateCanvas());
  canvas->PrepareImage(image.get());
  EXPECT_EQ(image->GetDisplayCopy(), image.get());
  EXPECT_EQ(old->RefCount(), 1);
  EXPECT_FALSE(image->IsChanged());
  EXPECT_FALSE(image->UsesAlpha());

  // A 32-bit memory copy stays and takes the image's flag.
  Ref<Surface32> copy = MakeSurface(2, 2);
  image->SetDisplayCopy(copy.get());
  image->SetUsesAlpha(true);
  copy->SetUsesAlpha(false);
  // The copy already fits a 32-bit canvas, so it is kept, and just its alpha flag is brought into
  // line with the image's.
  canvas->PrepareImage(image.get());
  EXPECT_EQ(image->GetDisplayCopy(), copy.get());
  EXPECT_TRUE(copy->UsesAlpha());
}

}  // namespace
