/*
 * The tests cover pixel formats, surfaces in memory and wrappers around DirectDraw surfaces.
 * Formats are checked first, because packing and conversion rest on the losses and shifts taken
 * from their masks. The memory tests follow a surface from creation through copy, conversion to 16
 * bits, channel masks, canvases and the counted display copy. The wrapper tests use a scripted
 * DirectDraw, where a test can make a call fail and then count references.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "os/ddraw/DirectDrawScript.h"
#include "platform/graphics/Canvas16.h"
#include "platform/graphics/Canvas32.h"
#include "platform/graphics/ChannelMask.h"
#include "platform/graphics/DDSurface.h"
#include "platform/graphics/ImageChannel.h"
#include "tests/platform/graphics/GraphicsFixtures.h"

namespace {

// The loss is 8 minus the number of bits in the mask, and the shift is the position of its lowest
// bit. 0x07E0 has six bits starting at bit 5, so it gives 2 and 5.
struct MaskCase {
  uint32_t mask;
  int32_t loss;
  int32_t shift;
};

TEST(PixelFormatTest, ComputeGivesLossesAndShiftsFromMasks) {
  // An empty mask counts as a channel with no bits: loss 8, shift 0. The mask 0xFF000000 uses the
  // top bit, so it would go wrong with signed shifts.
  const MaskCase cases[] = {{0xF800, 3, 11},      {0x07E0, 2, 5},      {0x001F, 3, 0}, {0, 8, 0},
                            {0xFF000000u, 0, 24}, {0x00FF0000, 0, 16}, {0x7C00, 3, 10}};
  for (const MaskCase& c : cases) {
    // Only the red mask is set, so the alpha checks below also show what a channel without a mask
    // gets.
    PixelFormat format;
    format.redMask = c.mask;
    format.Compute();
    EXPECT_EQ(format.redLoss, c.loss) << std::hex << c.mask;
    EXPECT_EQ(format.redShift, c.shift) << std::hex << c.mask;
    EXPECT_EQ(format.alphaLoss, 8);
    EXPECT_EQ(format.alphaShift, 0);
  }
}

TEST(PixelFormatTest, TheTwoLayoutsInUse) {
  const PixelFormat rgb = PixelFormat::Rgb565();
  EXPECT_EQ(rgb.type, 2);
  EXPECT_EQ((std::vector<int32_t>{rgb.alphaLoss, rgb.redLoss, rgb.greenLoss, rgb.blueLoss}),
            (std::vector<int32_t>{8, 3, 2, 3}));
  EXPECT_EQ((std::vector<int32_t>{rgb.alphaShift, rgb.redShift, rgb.greenShift, rgb.blueShift}),
            (std::vector<int32_t>{0, 11, 5, 0}));
  const PixelFormat argb = PixelFormat::Argb8888();
  EXPECT_EQ(argb.type, 4);
  EXPECT_EQ((std::vector<int32_t>{argb.alphaShift, argb.redShift, argb.greenShift, argb.blueShift}),
            (std::vector<int32_t>{24, 16, 8, 0}));
  EXPECT_EQ(argb.alphaLoss + argb.redLoss + argb.greenLoss + argb.blueLoss, 0);
}

TEST(PixelFormatTest, PackColorTruncatesEachChannel) {
  const PixelFormat rgb = PixelFormat::Rgb565();
  // 0x00070307 has 7, 3 and 7 in its channels, all below one step of 5-6-5, so it packs to 0.
  // Rounding would give something else.
  const uint32_t colours[] = {0x80FF8040, 0xFFFFFFFF, 0, 0x00070307, 0x12345678, 0xFF08FC08};
  for (uint32_t colour : colours) {
    const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    const uint32_t expected = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    EXPECT_EQ(rgb.PackColor(colour), expected) << std::hex << colour;
    EXPECT_EQ(PackRgb565(colour), expected) << std::hex << colour;
  }
  // Worked through: 0xFF >> 3 is 31 at bit 11, 0x80 >> 2 is 32 at bit 5 and 0x40 >> 3 is 8, so
  // 0xF800 + 0x0400 + 0x0008 = 0xFC08. Alpha is dropped.
  EXPECT_EQ(rgb.PackColor(0x80FF8040), 0xFC08u);
  EXPECT_EQ(PixelFormat::Argb8888().PackColor(0x80FF8040), 0x80FF8040u);
}

TEST(SurfaceTest, NewMemorySurfacesAreClearedWithTheirFormat) {
  Ref<Surface32> wide(CreateSurface32(10, 3));
  ASSERT_TRUE(wide);
  // The pitch is in bytes, 10 * 4, while PixelIndex counts pixels: 2 * 10 + 3 = 23.
  EXPECT_EQ(wide->GetPitch(), 40);
  EXPECT_EQ(wide->GetPixelFormat().type, 4);
  EXPECT_EQ(wide->GetFrameCount(), 1);
  EXPECT_TRUE(wide->UsesAlpha());
  EXPECT_FALSE(wide->IsChanged());
  // A surface without a separate display copy returns itself, not null.
  EXPECT_EQ(wide->GetDisplayCopy(), wide.get());
  EXPECT_EQ(wide->PixelIndex(3, 2), 23u);
  for (uint32_t pixel : Pixels(wide.get())) EXPECT_EQ(pixel, 0u);

  Ref<Surface16> narrow(CreateSurface16(5, 4));
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->GetPitch(), 10);
  EXPECT_EQ(narrow->GetPixelFormat().redShift, 11);
  EXPECT_EQ(narrow->PixelIndex(3, 2), 13u);
  const auto* colours = static_cast<const uint16_t*>(narrow->GetPixels());
  // The 16-bit format has no room for alpha, so it sits in a plane of its own with one byte for
  // each of the 20 pixels.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(colours[i], 0);
    EXPECT_EQ(narrow->GetAlphaPlane()[i], 0);
  }
}

// Small surfaces come from the allocator, large ones (a full screen) are mapped; both
// start cleared and on a cache line, and a second surface after a freed one as well.
TEST(SurfaceTest, SmallAndLargeSurfacesStartClearedAndAligned) {
  // Each surface is freed at the end of its pass and was filled with ones before that. Memory
  // handed out again without clearing would therefore fail the count in the second round.
  for (int round = 0; round < 2; ++round) {
    for (auto [width, height] : {std::pair{16, 16}, std::pair{640, 480}, std::pair{256, 256}}) {
      Ref<Surface32> surface(CreateSurface32(width, height));
      ASSERT_TRUE(surface) << width << " x " << height;
      auto* pixels = static_cast<uint32_t*>(surface->GetPixels());
      EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels) % 64, 0u) << width << " x " << height;
      const size_t count = static_cast<size_t>(width) * height;
      EXPECT_EQ(std::count(pixels, pixels + count, 0u), static_cast<ptrdiff_t>(count));
      std::fill(pixels, pixels + count, 0xFFFFFFFFu);  // every word of it is writable
    }
  }
}

TEST(SurfaceTest, SizesOutsideTheLimitMakeNoSurface) {
  EXPECT_EQ(CreateSurface32(-1, 4), nullptr);
  EXPECT_EQ(CreateSurface32(kMaxSurfaceSide + 1, 1), nullptr);
  EXPECT_EQ(CreateSurface16(1, kMaxSurfaceSide + 1), nullptr);
  // 65536 * 65536 is 2 to the power 32 and wraps to 0 in 32 bits, so a check on the product alone
  // would let this size through.
  EXPECT_EQ(CreateSurface32(65536, 65536), nullptr);
  // Zero is a valid side: an empty surface is still an object and not a failure.
  Ref<Surface32> empty(CreateSurface32(0, 0));
  EXPECT_TRUE(empty);
}

TEST(SurfaceTest, CopyAndConversionKeepFramesAndAlphaFlag) {
  Ref<Surface32> image = MakeSurface(3, 2, 0x80FF8040);
  // The last pixel, index 1 * 3 + 2 = 5, differs from the rest, so a conversion that stops early
  // or mixes up the rows is noticed.
  PixelAt(image.get(), 2, 1) = 0x12345678;
  image->SetFrameCount(3);
  image->SetUsesAlpha(false);

  Ref<Surface32> copy(CopySurface32(image.get()));
  ASSERT_TRUE(copy);
  EXPECT_EQ(Pixels(copy.get()), Pixels(image.get()));
  EXPECT_EQ(copy->GetFrameCount(), 3);
  EXPECT_FALSE(copy->UsesAlpha());

  Ref<Surface16> converted(ConvertSurface32To16(image.get()));
  ASSERT_TRUE(converted);
  // This pointer is read again after RefreshSurface16 below, so the refresh has to write into the
  // existing pixels rather than replace them.
  const auto* colours = static_cast<const uint16_t*>(converted->GetPixels());
  EXPECT_EQ(colours[0], 0xFC08);
  EXPECT_EQ(converted->GetAlphaPlane()[0], 0x80);
  EXPECT_EQ(colours[5], PackRgb565(0x12345678));
  EXPECT_EQ(converted->GetAlphaPlane()[5], 0x12);
  EXPECT_EQ(converted->GetFrameCount(), 3);
  EXPECT_FALSE(converted->UsesAlpha());

  PixelAt(image.get(), 0, 0) = 0xFF0000FF;
  image->SetUsesAlpha(true);
  // The alpha flag must follow the source again: it was false at conversion and is true now.
  RefreshSurface16(converted.get(), image.get());
  EXPECT_EQ(colours[0], 0x001F);
  EXPECT_EQ(converted->GetAlphaPlane()[0], 0xFF);
  EXPECT_TRUE(converted->UsesAlpha());

  // A target of another size is left alone, as is a 16-bit source.
  Ref<Surface16> other(CreateSurface16(2, 2));
  RefreshSurface16(other.get(), image.get());
  EXPECT_EQ(static_cast<const uint16_t*>(other->GetPixels())[0], 0);
  // Copying and converting accept only a 32-bit source and answer a 16-bit one with null.
  EXPECT_EQ(CopySurface32(converted.get()), nullptr);
  EXPECT_EQ(ConvertSurface32To16(converted.get()), nullptr);
}

TEST(SurfaceTest, ChannelMaskTakesOneByteOfEveryPixel) {
  Ref<Surface32> image = MakeSurface(2, 2, 0x11223344);
  PixelAt(image.get(), 1, 1) = 0xAABBCCDD;
  // Channel 0 is the top byte and 3 the lowest. Numbers outside 0 to 3, here 7 and -1, are treated
  // as channel 0.
  const struct {
    int32_t channel;
    uint8_t first, last;
  } cases[] = {{0, 0x11, 0xAA}, {1, 0x22, 0xBB}, {2, 0x33, 0xCC},
               {3, 0x44, 0xDD}, {7, 0x11, 0xAA}, {-1, 0x11, 0xAA}};
  for (const auto& c : cases) {
    Ref<ChannelMask> mask(CreateChannelMask(image.get(), c.channel));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetWidth(), 2);
    EXPECT_EQ(mask->GetBytes()[0], c.first) << c.channel;
    // Byte 3 is the last pixel of the 2 by 2 image, which means the mask rows follow each other
    // without padding.
    EXPECT_EQ(mask->GetBytes()[3], c.last) << c.channel;
  }
  Ref<Surface16> narrow(CreateSurface16(2, 2));
  EXPECT_EQ(CreateChannelMask(narrow.get(), 0), nullptr);
}

TEST(SurfaceTest, EachSurfaceMakesTheCanvasAndViewOfItsFormat) {
  Ref<Surface32> wide = MakeSurface(2, 2);
  Ref<Canvas> canvas32(wide->CreateCanvas());
  EXPECT_TRUE(IsKindOf<Canvas32>(canvas32.get()));
  EXPECT_EQ(canvas32->GetSurface(), wide.get());
  Ref<ImageChannel> view(wide->CreateChannelView(2));
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetChannel(), 2);
  EXPECT_EQ(view->GetSurface(), wide.get());

  Ref<Surface16> narrow(CreateSurface16(2, 2));
  Ref<Canvas> canvas16(narrow->CreateCanvas());
  EXPECT_TRUE(IsKindOf<Canvas16>(canvas16.get()));
  // A channel view needs four bytes per pixel, so a 16-bit surface gives null.
  EXPECT_EQ(narrow->CreateChannelView(0), nullptr);
}

TEST(SurfaceTest, DisplayCopyIsCountedOnlyWhenItIsAnotherSurface) {
  Ref<Surface32> image = MakeSurface(2, 2);
  Ref<Surface16> copy(CreateSurface16(2, 2));
  image->SetDisplayCopy(copy.get());
  EXPECT_EQ(copy->RefCount(), 2);
  // A surface must not count itself, or its own reference would keep it alive for good. Switching
  // to itself also releases the earlier copy, so both counts end at 1.
  image->SetDisplayCopy(image.get());
  EXPECT_EQ(copy->RefCount(), 1);
  EXPECT_EQ(image->RefCount(), 1);
  image->SetDisplayCopy(copy.get());
  image = nullptr;  // the destructor lets the copy go
  EXPECT_EQ(copy->RefCount(), 1);
}

// The script is state shared by the whole process, so it is reset before and after each test to
// keep a leftover result from reaching the next one.
class DDSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDirectDrawScript(); }
  void TearDown() override { ResetDirectDrawScript(); }
};

TEST_F(DDSurfaceTest, WrapperTakesSizeAndPitchAndAReference) {
  // The new surface starts with one reference, which belongs to the test and is released at the
  // end.
  auto* surface = new IDirectDrawSurface7(6, 4, 32, DDSCAPS_OFFSCREENPLAIN);
  Ref<DDSurface32> wrapper(WrapDirectDrawSurface32(surface));
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->GetWidth(), 6);
  EXPECT_EQ(wrapper->GetHeight(), 4);
  EXPECT_EQ(wrapper->GetPitch(), 24);
  EXPECT_EQ(wrapper->GetPixelFormat().type, 4);
  EXPECT_EQ(wrapper->GetDescription().dwWidth, 6u);
  // AddRef returns the count after adding, so the reference taken to read it must be given back at
  // once.
  EXPECT_EQ(surface->AddRef(), 3u);  // ours, the wrapper's, and this one
  surface->Release();

  EXPECT_TRUE(wrapper->Lock());
  EXPECT_EQ(wrapper->GetPixels(), surface->Memory());
  EXPECT_TRUE(wrapper->Unlock());
  EXPECT_EQ(wrapper->GetPixels(), surface->Memory());  // left in place by Unlock
  wrapper->FreePixels();                               // DirectDraw's memory: kept
  EXPECT_EQ(wrapper->GetPixels(), surface->Memory());

  // A failed lock reports false and leaves the pointer as it was.
  ScriptDirectDrawResults("Lock", {DDERR_SURFACELOST});
  // The scripted loss makes this Lock fail, while the pointer from the earlier lock stays
  // readable.
  EXPECT_FALSE(wrapper->Lock());
  EXPECT_EQ(wrapper->GetPixels(), surface->Memory());
  wrapper = nullptr;
  // The wrapper goes first. A count of 0 here then shows that it released exactly the one
  // reference it had taken.
  EXPECT_EQ(surface->Release(), 0u);
}

TEST_F(DDSurfaceTest, SixteenBitWrapperHasNoAlphaPlane) {
  auto* surface = new IDirectDrawSurface7(4, 2, 16, DDSCAPS_OFFSCREENPLAIN);
  Ref<DDSurface16> wrapper(WrapDirectDrawSurface16(surface));
  // The test gives up its reference early, so from here on the wrapper's own reference keeps the
  // surface alive.
  surface->Release();
  ASSERT_TRUE(wrapper);
  EXPECT_EQ(wrapper->GetPitch(), 8);
  EXPECT_EQ(wrapper->GetPixelFormat().greenShift, 5);
  // Unlike a 16-bit surface made in memory, a wrapped one has no alpha plane, so callers must
  // expect null.
  EXPECT_EQ(wrapper->GetAlphaPlane(), nullptr);
  EXPECT_TRUE(IsKindOf<Canvas16>(Ref<Canvas>(wrapper->CreateCanvas()).get()));
  EXPECT_EQ(wrapper->CreateChannelView(0), nullptr);
}

TEST_F(DDSurfaceTest, FailedDescriptionGivesNoWrapper) {
  auto* surface = new IDirectDrawSurface7(4, 2, 32, 0);
  ScriptDirectDrawResults("GetSurfaceDesc", {E_FAIL});
  EXPECT_EQ(WrapDirectDrawSurface32(surface), nullptr);
  EXPECT_EQ(WrapDirectDrawSurface16(nullptr), nullptr);
  // The count falls straight to 0, so the failed wrap kept no reference.
  EXPECT_EQ(surface->Release(), 0u);
}

}  // namespace
