/*
 * Checks the drawing rules on 32-bit surfaces: clip, origin, alpha, lines, spans and image blits.
 * Most tests draw on a fresh surface of one fill value, then read single pixels or count those
 * that changed. Lines and blit clipping are also compared with simple reference versions over
 * seeded random input. The final test draws into a lost DirectDraw surface, which must stay
 * untouched until it is restored.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/scene/PointPath.h"
#include "os/ddraw/DirectDrawScript.h"
#include "platform/graphics/Canvas32.h"
#include "platform/graphics/DDSurface.h"
#include "tests/platform/graphics/GraphicsFixtures.h"

namespace {

// A canvas over a fresh 32-bit surface.
struct Drawing {
  explicit Drawing(int32_t width = 100, int32_t height = 100, uint32_t fill = 0)
      : surface(MakeSurface(width, height, fill)), canvas(surface->CreateCanvas()) {}
  uint32_t& At(int32_t x, int32_t y) { return PixelAt(surface.get(), x, y); }
  // Compares all 32 bits, so a change in the alpha byte counts as well.
  int Changed(uint32_t fill) const {
    int count = 0;
    for (uint32_t pixel : Pixels(surface.get())) count += pixel != fill;
    return count;
  }
  // Must stay declared before `canvas`: members are built in declaration order, and the canvas is
  // created from this surface.
  Ref<Surface32> surface;
  Ref<Canvas> canvas;
};

TEST(CanvasTest, StartsWithTheWholeSurfaceAndOpaqueAlpha) {
  Drawing d(30, 20);
  EXPECT_EQ(d.canvas->GetClip(), (Rect{0, 0, 30, 20}));
  EXPECT_EQ(d.canvas->GetAlpha(), 255);
  EXPECT_EQ(d.canvas->GetColor(), 0u);
  EXPECT_EQ(d.canvas->GetFont(), nullptr);
  // One reference belongs to the Drawing and one to the canvas, which keeps its surface alive.
  EXPECT_EQ(d.surface->RefCount(), 2);
  d.canvas->SetAlpha(-5);
  EXPECT_EQ(d.canvas->GetAlpha(), 0);
  d.canvas->SetAlpha(300);
  EXPECT_EQ(d.canvas->GetAlpha(), 255);
}

TEST(CanvasTest, OriginMovesDestinationsButNotTheClip) {
  Drawing d;
  d.canvas->SetColor(0xFFFFFFFF);
  // From here a point (x, y) lands at (x + 10, y + 20), while the clip stays at 0 to 99 in surface
  // coordinates.
  d.canvas->SetOrigin(10, 20);
  d.canvas->PlotPixel(95, 0);  // 105 lies outside
  EXPECT_EQ(d.Changed(0), 0);
  d.canvas->PlotPixel(-10, -20);
  EXPECT_EQ(d.At(0, 0), 0x00FFFFFFu);  // colour drawn, alpha byte kept
  EXPECT_EQ(d.Changed(0), 1);
  d.canvas->Translate(-10, -20);
  EXPECT_EQ(d.canvas->GetOriginX(), 0);
  EXPECT_EQ(d.canvas->GetOriginY(), 0);
}

TEST(CanvasTest, EmptyClipStopsDrawingUntilReset) {
  Drawing d;
  d.canvas->SetColor(0xFF123456);
  d.canvas->SetClip(50, 50, 10, 10);
  // Columns 50 to 59 and 100 to 104 share nothing. The empty result must mean "draw nothing", not
  // "no clip", and channel writes obey it too.
  d.canvas->IntersectClip(100, 100, 5, 5);
  EXPECT_TRUE(d.canvas->GetClip().IsEmpty());
  d.canvas->Clear();
  d.canvas->PlotPixel(55, 55);
  d.canvas->FillRectChannel(0, 9, 0, 0, 100, 100);
  EXPECT_EQ(d.Changed(0), 0);
  d.canvas->ResetClip();
  d.canvas->PlotPixel(55, 55);
  EXPECT_EQ(d.Changed(0), 1);
}

TEST(CanvasTest, SetClipFromGetClipRestoresIt) {
  Drawing d;
  d.canvas->SetClip(10, 10, 20, 20);
  d.canvas->SetClip(d.canvas->GetClip());
  EXPECT_EQ(d.canvas->GetClip(), (Rect{10, 10, 20, 20}));
}

TEST(CanvasTest, ClearKeepsAlphaAndDrawRectBlendsCornersOfThinRectsTwice) {
  Drawing d(4, 4, 0x40000000);
  d.canvas->SetColor(0xFF00FF00);
  d.canvas->Clear();
  EXPECT_EQ(d.At(3, 3), 0x4000FF00u);

  // A 1 x 1 outline at alpha 128 blends its one pixel twice: 255 + (-255 x 128 >> 8) = 127, then
  // 127 + (-127 x 128 >> 8) = 63.
  Drawing e(3, 3, 0x000000FF);
  e.canvas->SetColor(0);
  e.canvas->SetAlpha(128);
  e.canvas->DrawRect(0, 0, 1, 1);
  // 255 -> 127 -> 63: the single pixel is both the top and the bottom row.
  EXPECT_EQ(e.At(0, 0), 63u);
  EXPECT_EQ(e.At(1, 0), 0xFFu);
}

TEST(CanvasTest, BlendIsFlooredAndKeepsTheTargetAlpha) {
  // In the third case red falls by 64, from 255 to 191 (0xBF), and green rises by 63 (0x3F), since
  // flooring makes falls larger than rises. In the fourth, alpha 1 gives steps below one, which
  // floor to 0 and leave the pixel as it was.
  const struct {
    uint32_t target, colour;
    int32_t alpha;
    uint32_t expected;
  } cases[] = {
      {0x00000000, 0x000000FF, 128, 0x0000007F},  // 127.5 floors to 127
      {0x000000FF, 0x00000000, 128, 0x0000007F},  // 255 - 127.5 floors to 127
      {0x80FF0000, 0x0000FF00, 64, 0x80BF3F00},
      {0x12345678, 0xFFFFFFFF, 1, 0x12345678},
  };
  for (const auto& c : cases) {
    Drawing d(1, 1, c.target);
    d.canvas->SetColor(c.colour);
    d.canvas->SetAlpha(c.alpha);
    d.canvas->PlotPixel(0, 0);
    EXPECT_EQ(d.At(0, 0), c.expected) << std::hex << c.target << " " << c.colour;
  }
}

TEST(CanvasTest, ChannelOperationsIgnoreAlpha) {
  Drawing d(4, 4, 0x11223344);
  // Channel writes are not blends, so alpha 0 does not suppress them. Of the value 0x1AB the low
  // byte 0xAB is stored.
  d.canvas->SetAlpha(0);
  d.canvas->SetPixelChannel(2, 0x1AB, 1, 1);
  EXPECT_EQ(d.At(1, 1), 0x1122AB44u);
  // The rectangle runs far past the 4 x 4 surface and is cut, so (3, 3) is its last pixel.
  d.canvas->FillRectChannel(0, 0x80, 2, 2, 10, 10);
  EXPECT_EQ(d.At(3, 3), 0x80223344u);
  d.canvas->FillChannel(9, 0x55, 0, 3);  // an unknown channel is the low byte
  EXPECT_EQ(d.At(0, 3), 0x11223355u);
  EXPECT_EQ(d.At(0, 2), 0x11223344u);
}

// Points a textbook Bresenham visits (ties go to the error >= 0 side).
std::vector<std::pair<int, int>> Textbook(int x1, int y1, int x2, int y2) {
  std::vector<std::pair<int, int>> points;
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  bool steep = dx < dy;
  int major = steep ? dy : dx, minor = steep ? dx : dy;
  // For (0,0) to (3,1) the error starts at 2 - 3 = -1. It is 1 at x = 1, so y steps as x moves to
  // 2 and the error drops to -3. The points are (0,0), (1,0), (2,1), (3,1).
  int error = 2 * minor - major;
  int x = x1, y = y1;
  for (int i = 0; i < major; ++i) {
    points.emplace_back(x, y);
    if (error >= 0) {
      (steep ? x : y) += steep ? sx : sy;
      error -= 2 * major;
    }
    (steep ? y : x) += steep ? sy : sx;
    error += 2 * minor;
  }
  // The end point is added after the loop, so a line of zero length still gives one point.
  points.emplace_back(x, y);
  return points;
}

TEST(CanvasTest, LinesFollowBresenhamInEveryOctant) {
  Drawing small(8, 8);
  small.canvas->SetColor(0x00FFFFFF);
  small.canvas->DrawLine(0, 0, 3, 1);
  EXPECT_EQ(small.Changed(0), 4);
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 1}}) EXPECT_NE(small.At(x, y), 0u);

  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 31);
  for (int i = 0; i < 200; ++i) {
    const int x1 = coordinate(random), y1 = coordinate(random);
    const int x2 = coordinate(random), y2 = coordinate(random);
    Drawing d(32, 32);
    d.canvas->SetColor(0x00FFFFFF);
    d.canvas->DrawLine(x1, y1, x2, y2);
    Drawing expected(32, 32);
    for (auto [x, y] : Textbook(x1, y1, x2, y2)) expected.At(x, y) = 0x00FFFFFF;
    ASSERT_EQ(Pixels(d.surface.get()), Pixels(expected.surface.get()))
        << x1 << "," << y1 << " " << x2 << "," << y2;
    // The blended and the channel lines visit the same points.
    Drawing blended(32, 32);
    blended.canvas->SetColor(0x00FFFFFF);
    blended.canvas->SetAlpha(128);
    blended.canvas->DrawLine(x1, y1, x2, y2);
    blended.canvas->SetLineChannel(0, 0x7F, x1, y1, x2, y2);
    // Blending white at 128 over 0 gives 255 x 128 >> 8 = 127 in the three colours, and the
    // channel line sets alpha to 0x7F. A point blended twice would reach 0xBF, so this also shows
    // that no point is visited more than once.
    for (auto [x, y] : Textbook(x1, y1, x2, y2)) expected.At(x, y) = 0x7F7F7F7F;
    ASSERT_EQ(Pixels(blended.surface.get()), Pixels(expected.surface.get()));
  }
}

TEST(CanvasTest, LinesWithAnEndOutsideTheClipDrawNothing) {
  Drawing d(10, 10);
  d.canvas->SetColor(0x00FFFFFF);
  // Columns end at 9, so x = 10 is one too far. The smooth line's 9.6 rounds to 10 and fails in
  // the same way, although most of each line lies inside.
  d.canvas->DrawLine(0, 0, 10, 5);
  d.canvas->SetLineChannel(0, 1, 2, 2, 2, -1);
  d.canvas->DrawLineSmooth(1.0f, 1.0f, 9.6f, 2.0f);
  EXPECT_EQ(d.Changed(0), 0);
  d.canvas->DrawLine(PointF{2.5f, 2.5f}, PointF{2.5f, 2.5f});  // rounds to (2, 2), one point
  EXPECT_EQ(d.Changed(0), 1);
  EXPECT_NE(d.At(2, 2), 0u);
}

TEST(CanvasTest, SmoothLineOfTwoEqualPointsDrawsAPoint) {
  Drawing d(10, 10);
  d.canvas->SetColor(0x00FFFFFF);
  d.canvas->DrawLineSmooth(4.0f, 4.0f, 4.0f, 4.0f);
  EXPECT_EQ(d.At(4, 4), 0x00FEFEFEu);  // full coverage: 255 blended by 255
  EXPECT_EQ(d.Changed(0), 1);
}

TEST(CanvasTest, SmoothLineNearTheEdgeKeepsCoverageInRange) {
  // A point just left of column 0 rounds into the clip; its coverage must not overshoot.
  Drawing d(10, 10, 0x00808080);
  d.canvas->SetColor(0x00FFFFFF);
  d.canvas->DrawLineSmooth(-0.4f, 0.0f, -0.4f, 6.0f);
  // White over 0x80 can only raise a channel while coverage stays within 0 to 255. A value below
  // 0x80, or a bit in the alpha byte, would mean that it had left that range.
  for (uint32_t pixel : Pixels(d.surface.get())) {
    for (int shift = 0; shift < 24; shift += 8) EXPECT_GE((pixel >> shift) & 0xFF, 0x80u);
    EXPECT_EQ(pixel >> 24, 0u);
  }
}

TEST(CanvasTest, SmoothPolylineSendsSlantedAndPointSegmentsToTheSmoothLine) {
  Ref<PointPath> path(new PointPath());
  path->AddPoint(1, 1);
  path->AddPoint(6, 1);  // horizontal: a plain line
  path->AddPoint(6, 1);  // a point: the smooth line
  path->AddPoint(8, 7);  // slanted: the smooth line
  Drawing d(10, 10);
  d.canvas->SetColor(0x00FFFFFF);
  d.canvas->DrawPolyline(path.get(), true);
  EXPECT_EQ(d.At(1, 1), 0x00FFFFFFu);
  // At row 4 the slanted segment is at column 7. The smooth line may spread over neighbours, so
  // either pixel is accepted.
  EXPECT_NE(d.At(7, 4) | d.At(8, 4), 0u);
  // Not closed: nothing between the last and the first point.
  EXPECT_EQ(d.At(4, 4), 0u);
  d.canvas->DrawPolyline(nullptr, true);
}

TEST(CanvasTest, FillSpanNeedsOpaqueAlphaAndBothEndsInside) {
  Drawing d(10, 2, 0x7F000000);
  d.At(2, 0) = 0x00000000;
  d.canvas->SetColor(0x00ABCDEF);
  d.canvas->SetAlpha(254);
  d.canvas->FillSpan(2, 6, 0);
  // The one differing pixel is (2, 0), set by hand above. At alpha 254 the span drew nothing at
  // all, rather than blending.
  EXPECT_EQ(d.Changed(0x7F000000), 1);
  d.canvas->SetAlpha(255);
  // The end column is not painted, yet it must lie inside the clip: this span would fill columns 0
  // to 9, all of them valid, and is still refused whole.
  d.canvas->FillSpan(0, 10, 1);  // 10 lies outside the clip
  EXPECT_EQ(d.Changed(0x7F000000), 1);
  d.canvas->FillSpan(2, 6, 0);
  // The run takes the alpha byte of its first pixel.
  for (int x = 2; x < 6; ++x) EXPECT_EQ(d.At(x, 0), 0x00ABCDEFu);
  EXPECT_EQ(d.At(6, 0), 0x7F000000u);
}

// The source pixels a blit may show: inside the image, landing inside clip and surface.
struct Blit {
  int32_t x, y, sx, sy, sw, sh;
};
// Tests source pixels one at a time against image, clip and surface, and lists the targets in row
// order. A negative width or height runs no loop and shows nothing. W and H are the image size, SW
// and SH the surface size.
std::vector<std::pair<int, int>> NaiveBlit(const Blit& b, int W, int H, const Rect& clip, int SW,
                                           int SH) {
  std::vector<std::pair<int, int>> shown;
  for (int j = 0; j < b.sh; ++j)
    for (int i = 0; i < b.sw; ++i) {
      const int sx = b.sx + i, sy = b.sy + j, tx = b.x + i, ty = b.y + j;
      if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
      if (!clip.Contains(tx, ty) || tx < 0 || ty < 0 || tx >= SW || ty >= SH) continue;
      shown.emplace_back(tx, ty);
    }
  return shown;
}

TEST(CanvasTest, ClipBlitKeepsExactlyWhatANaiveTestWouldDraw) {
  std::mt19937 random(3);
  // The range gives negative positions and sizes as well as clips partly or wholly off the 20 x 16
  // surface.
  std::uniform_int_distribution<int> any(-12, 30);
  Drawing d(20, 16);
  for (int n = 0; n < 3000; ++n) {
    const Rect clip{any(random), any(random), any(random), any(random)};
    d.canvas->SetClip(clip);
    const int W = std::abs(any(random)) + 1, H = std::abs(any(random)) + 1;
    Blit b{any(random), any(random), any(random), any(random), any(random), any(random)};
    auto expected = NaiveBlit(b, W, H, d.canvas->GetClip(), 20, 16);
    // ClipBlit changes its arguments in place, so the original `b` is kept to check that target
    // and source moved by the same amount.
    Blit c = b;
    // True means nothing is left to draw, and the changed values are then not looked at.
    const bool empty = d.canvas->ClipBlit(c.x, c.y, W, H, c.sx, c.sy, c.sw, c.sh);
    std::vector<std::pair<int, int>> got;
    if (!empty) {
      ASSERT_GE(c.sx, 0);
      ASSERT_GE(c.sy, 0);
      ASSERT_LE(c.sx + c.sw, W);
      ASSERT_LE(c.sy + c.sh, H);
      for (int j = 0; j < c.sh; ++j)
        for (int i = 0; i < c.sw; ++i) {
          got.emplace_back(c.x + i, c.y + j);
          // Every pixel shows the source pixel it showed before clipping.
          ASSERT_EQ(c.x + i - b.x, c.sx + i - b.sx);
        }
    }
    ASSERT_EQ(got, expected) << n;
  }
}

TEST(CanvasTest, ImageBlitsAreCutAtTheImageAndSurfaceEdges) {
  Ref<Surface32> image = MakeSurface(10, 4);
  // The low byte holds the column number, so a target pixel tells which source column reached it.
  for (int x = 0; x < 10; ++x) PixelAt(image.get(), x, 0) = 0xFF000000u | x;
  image->SetUsesAlpha(false);
  Drawing d(30, 4, 0xEE0000EE);
  // The source starts at -3 with width 8. Its first three columns do not exist, so the target
  // start moves from 10 to 13 and five columns remain.
  d.canvas->DrawImage(image.get(), 10, 0, -3, 0, 8, 1);
  // Source columns 0 to 4 land at x 13 to 17.
  for (int x = 13; x <= 17; ++x) EXPECT_EQ(d.At(x, 0), 0xEE000000u | (x - 13));
  EXPECT_EQ(d.At(12, 0), 0xEE0000EEu);
  EXPECT_EQ(d.At(18, 0), 0xEE0000EEu);

  Drawing e(10, 1, 0xEE0000EE);
  e.canvas->DrawImage(image.get(), 10, 0);
  EXPECT_EQ(e.Changed(0xEE0000EE), 0);
  e.canvas->DrawImage(image.get(), -5, 0);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(e.At(x, 0), 0xEE000000u | (x + 5));
  EXPECT_EQ(e.At(5, 0), 0xEE0000EEu);
}

TEST(CanvasTest, MissingArgumentsDrawNothing) {
  Drawing d(4, 4);
  d.canvas->DrawImage(nullptr, 0, 0);
  d.canvas->DrawImageRotated(nullptr, 1.0, 1.0, 0, 0, 0, 0, 4, 4, 0, 0);
  d.canvas->DrawImageScaled(nullptr, 0, 0, 4, 4, 0, 0, 4, 4);
  d.canvas->CopyImage(nullptr, 0, 0, 0, 0, 4, 4);
  d.canvas->FillMask(nullptr, 0, 0);
  d.canvas->CopyChannel(nullptr, 0, 0, 0);
  d.canvas->SetChannelFromMask(nullptr, 0, 0, 0);
  d.canvas->MaxChannel(nullptr, 0, 0, 0);
  d.canvas->MinChannel(nullptr, 0, 0, 0);
  d.canvas->PrepareImage(nullptr);
  // No font has been set, so the text has nothing to be drawn with.
  d.canvas->DrawText(u"abc", 0, 0);
  d.canvas->FillPolygon(nullptr, false);
  EXPECT_EQ(d.Changed(0), 0);
}

class LockFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDirectDrawScript(); }
  void TearDown() override { ResetDirectDrawScript(); }
};

TEST_F(LockFailureTest, ALostBackBufferIsNotDrawnInto) {
  auto* back = new IDirectDrawSurface7(8, 8, 32, DDSCAPS_OFFSCREENPLAIN);
  Ref<DDSurface32> wrapper(WrapDirectDrawSurface32(back));
  back->Release();
  Ref<Canvas> canvas(wrapper->CreateCanvas());
  Ref<Surface32> image = MakeSurface(8, 8, 0xFFFFFFFF);
  canvas->SetColor(0xFFFFFFFF);
  // While the surface is lost it cannot be locked, so each drawing call below has to give up
  // before touching memory.
  back->MarkLost();
  canvas->Clear();
  canvas->PlotPixel(1, 1);
  canvas->DrawLine(0, 0, 7, 7);
  canvas->DrawImage(image.get(), 0, 0);
  canvas->CopyImage(image.get(), 0, 0, 0, 0, 8, 8);
  canvas->DrawImageScaled(image.get(), 0, 0, 8, 8, 0, 0, 8, 8);
  canvas->DrawImageRotated(image.get(), 0.5, 1.0, 0, 0, 0, 0, 8, 8, 4, 4);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(reinterpret_cast<uint32_t*>(back->Memory())[i], 0u);
  // A failed lock must not be followed by an unlock, or the depth would no longer be 0.
  EXPECT_EQ(back->LockDepth(), 0);
  back->Restore();
  canvas->Clear();
  // Index 63 is the last of 8 x 8 pixels. Drawing works again on the same canvas after the
  // restore, with the alpha byte still 0.
  EXPECT_EQ(reinterpret_cast<uint32_t*>(back->Memory())[63], 0x00FFFFFFu);
  EXPECT_EQ(back->LockDepth(), 0);
}

}  // namespace
