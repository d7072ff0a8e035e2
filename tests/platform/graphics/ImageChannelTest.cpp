/*
 * Checks reads, writes, fills and merges through a view of one byte of a surface's pixels. Each
 * test builds a small surface with known words, changes it through a view and compares whole pixel
 * words, so a change to a neighbouring byte shows as well. The view works directly on the
 * surface's pixels; there is no step to write back.
 */
#include "platform/graphics/ImageChannel.h"

#include <gtest/gtest.h>

#include "tests/platform/graphics/GraphicsFixtures.h"

namespace {

Ref<ImageChannel> View(Surface* surface, int32_t channel) {
  return Ref<ImageChannel>(new ImageChannel(surface, channel));
}

TEST(ImageChannelTest, ValuesReplaceOneByteOfThePixel) {
  Ref<Surface32> surface = MakeSurface(3, 2, 0x11223344);
  struct Case {
    int32_t channel, value;
    uint32_t pixel;
    int32_t read;
  };
  // Channel 0 is the top byte and channel 3 the lowest. 0x1FF is clamped to 0xFF, not cut to its
  // low byte; channels 4 and -1 write nothing and read as 0.
  const Case cases[] = {
      {2, 0x80, 0x11228044, 0x80}, {0, 0x1FF, 0xFF223344, 0xFF}, {1, 0x05, 0x11053344, 0x05},
      {3, 0x00, 0x11223300, 0x00}, {4, 0x77, 0x11223344, 0},     {-1, 0x77, 0x11223344, 0},
  };
  for (const Case& c : cases) {
    PixelAt(surface.get(), 2, 1) = 0x11223344;
    Ref<ImageChannel> view = View(surface.get(), c.channel);
    view->SetValue(2, 1, c.value);
    EXPECT_EQ(PixelAt(surface.get(), 2, 1), c.pixel) << c.channel;
    EXPECT_EQ(view->GetValue(2, 1), c.read) << c.channel;
  }
  // Positions outside the surface are neither read nor written.
  Ref<ImageChannel> view = View(surface.get(), 0);
  view->SetValue(3, 0, 9);
  view->SetValue(-1, 1, 9);
  EXPECT_EQ(view->GetValue(0, 2), 0);
  EXPECT_EQ(Pixels(surface.get()), std::vector<uint32_t>(6, 0x11223344));
}

TEST(ImageChannelTest, FillsStayInsideTheView) {
  Ref<Surface32> surface = MakeSurface(4, 3, 0xAABBCCDD);
  Ref<ImageChannel> view = View(surface.get(), 1);
  view->FillRect(10, 10, 5, 5, 0);
  // Starts at x -3 and is 2 wide, so it ends before column 0.
  view->FillRect(-3, -3, 2, 9, 0);
  EXPECT_EQ(Pixels(surface.get()), std::vector<uint32_t>(12, 0xAABBCCDD));
  // Clipped to columns 0 and 1 of rows 1 and 2.
  view->FillRect(-2, 1, 4, 9, 0x01);
  EXPECT_EQ(PixelAt(surface.get(), 0, 0), 0xAABBCCDDu);
  EXPECT_EQ(PixelAt(surface.get(), 1, 2), 0xAA01CCDDu);
  EXPECT_EQ(PixelAt(surface.get(), 2, 1), 0xAABBCCDDu);
  view->Fill(0x02);
  EXPECT_EQ(Pixels(surface.get()), std::vector<uint32_t>(12, 0xAA02CCDD));
}

TEST(ImageChannelTest, CopyAndMaxMoveTheOtherViewsRectangleByTheOffset) {
  Ref<Surface32> from = MakeSurface(3, 1);
  PixelAt(from.get(), 0, 0) = 0x10000000;
  PixelAt(from.get(), 1, 0) = 0x90000000;
  PixelAt(from.get(), 2, 0) = 0x50000000;
  Ref<Surface32> to = MakeSurface(4, 2, 0x60000000);
  PixelAt(to.get(), 0, 0) = 0xF0000000;
  // This view's value at the source position (0, 0) is 0xF0; at the target (2, 1) it is 0x60.
  Ref<ImageChannel> target = View(to.get(), 0);
  Ref<ImageChannel> source = View(from.get(), 0);
  // Source 0x10 loses to 0x60 at (2, 1), and 0x90 wins at (3, 1).
  target->MaxFrom(source.get(), 2, 1, 0, 0, 2, 1);
  EXPECT_EQ(PixelAt(to.get(), 2, 1), 0x60000000u);
  EXPECT_EQ(PixelAt(to.get(), 3, 1), 0x90000000u);
  EXPECT_EQ(PixelAt(to.get(), 0, 0), 0xF0000000u);
  // Whole-view copy into another channel: the part past this surface is dropped.
  Ref<ImageChannel> red = View(to.get(), 1);
  red->CopyAllFrom(source.get(), 2, 0);
  EXPECT_EQ(PixelAt(to.get(), 2, 0), 0x60100000u);
  EXPECT_EQ(PixelAt(to.get(), 3, 0), 0x60900000u);
  // Source column 0 falls off the left edge; 0x90 meets 0xF0 and 0x50 meets 0x60, so nothing
  // changes.
  target->MaxAllFrom(source.get(), -1, 0);
  EXPECT_EQ(PixelAt(to.get(), 0, 0), 0xF0000000u);
  EXPECT_EQ(PixelAt(to.get(), 1, 0), 0x60000000u);
}

TEST(ImageChannelTest, OnlyThirtyTwoBitSurfacesGiveViews) {
  Ref<Surface32> surface = MakeSurface(2, 2);
  Ref<ImageChannel> view(surface->CreateChannelView(3));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetChannel(), 3);
  Ref<Surface16> narrow = MakeSurface16(2, 2);
  EXPECT_EQ(narrow->CreateChannelView(0), nullptr);
}

}  // namespace
