/*
 * Polygon filling is checked at two levels. The first tests run a PolygonFiller directly and read
 * the coverage it leaves behind, one value from 0 to 255 for each pixel in row order, and compare
 * it with an independent even-odd test, the area of the shape or a known thin edge. The later
 * tests draw through a Canvas, where coverage becomes pixels, so the colour, origin and clip set
 * before the fill decide the result as well. Those tests also cover channel writes, inputs that
 * must draw nothing and a 16-bit target.
 */
#include "platform/graphics/PolygonFiller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/graphics/Canvas.h"
#include "tests/platform/graphics/GraphicsFixtures.h"

namespace {

Ref<PointPath> Path(std::vector<PathPoint> points) {
  Ref<PointPath> path(new PointPath());
  // The points are written by index, so the path needs its full size before the loop.
  path->Resize(static_cast<int32_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i)
    path->SetPoint(static_cast<int32_t>(i), points[i].x, points[i].y);
  return path;
}

// The independent even-odd test at the pixel centre: 1 inside, 0 outside, -1 when an
// edge passes too close to the centre for the answer to be certain.
int InsideAtCentre(const std::vector<PathPoint>& points, int x, int y) {
  const double cx = x + 0.5;
  const double cy = y + 0.5;
  int crossings = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const PathPoint& a = points[i];
    const PathPoint& b = points[(i + 1) % points.size()];
    const double lo = std::min(a.y, b.y);
    const double hi = std::max(a.y, b.y);
    // A vertex level with the centre belongs to two edges, and rounding decides which of them
    // counts it, so the pixel is given up as uncertain wherever the vertex lies along the row.
    if (std::fabs(a.y - cy) < 1e-6 || std::fabs(b.y - cy) < 1e-6) return -1;
    // The range is half-open, so two edges that meet at a vertex do not both count it. A
    // horizontal edge has lo equal to hi and is skipped here, which keeps the division below away
    // from zero.
    if (!(lo <= cy && cy < hi)) continue;
    const double at = a.x + (b.x - a.x) * (cy - a.y) / (b.y - a.y);
    if (std::fabs(at - cx) < 1e-4) return -1;
    // Only crossings to the left of the centre count, as for a ray running left. With crossings at
    // 4.2 and 9.8, the centre 6.5 counts one and is inside, while 10.5 counts two and is outside.
    if (at < cx) ++crossings;
  }
  return crossings % 2;
}

TEST(PolygonFillerTest, PlainFillCoversExactlyThePixelCentresInside) {
  // The fixed seed gives the same polygons on each run, so the round number in a failure message
  // is enough to find the polygon again.
  std::mt19937 random(3);
  // The range reaches past all four sides of the 32 by 24 surface, so many polygons have to be cut
  // at the borders.
  std::uniform_real_distribution<float> coordinate(-6.0f, 38.0f);
  Ref<Surface32> surface = MakeSurface(32, 24);
  Ref<Canvas> canvas(surface->CreateCanvas());
  int checked = 0;
  for (int round = 0; round < 200; ++round) {
    // Random polygons of 3 to 9 points, self-intersecting ones included.
    std::vector<PathPoint> points(3 + round % 7);
    for (PathPoint& p : points) p = {coordinate(random), coordinate(random)};
    Ref<PointPath> path = Path(points);
    PolygonFiller filler;
    filler.Fill(path.get(), canvas.get());
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) {
        const int inside = InsideAtCentre(points, x, y);
        if (inside < 0) continue;
        ++checked;
        // A plain fill has no partial values: the coverage must be exactly 0 or 255. The index
        // uses the surface width as the row length.
        ASSERT_EQ(filler.GetCoverage()[y * 32 + x], inside * 255) << round << " " << x << "," << y;
      }
  }
  // 200 rounds of 768 pixels make 153600 centres. This bound keeps the test from passing because
  // too many of them were skipped as uncertain.
  EXPECT_GT(checked, 100000);
}

TEST(PolygonFillerTest, AntialiasedCoverageAddsUpToTheArea) {
  Ref<Surface32> surface = MakeSurface(64, 64);
  Ref<Canvas> canvas(surface->CreateCanvas());
  const std::vector<std::vector<PathPoint>> shapes = {
      {{10.3f, 5.7f}, {50.2f, 12.1f}, {30.6f, 58.4f}},
      {{4.5f, 4.5f}, {60.25f, 4.5f}, {60.25f, 40.75f}, {4.5f, 40.75f}},
      {{32, 2}, {60, 30}, {32, 62}, {3, 30}},
  };
  for (const auto& points : shapes) {
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const PathPoint& a = points[i];
      const PathPoint& b = points[(i + 1) % points.size()];
      // This is the shoelace sum. Its sign depends on the direction in which the points run, hence
      // the fabs below. The second shape gives 55.75 * 36.25 = 2020.9375.
      area += (static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y) / 2;
    }
    PolygonFiller filler;
    filler.FillAntialiased(Path(points).get(), canvas.get());
    double total = 0;
    for (int32_t c : filler.GetCoverage()) total += c / 255.0;
    // Partial coverage is an approximation, so the sum may be off by 3 percent, about 61 pixels
    // for the rectangle.
    EXPECT_NEAR(total, std::fabs(area), std::fabs(area) * 0.03) << points.size();
  }
}

TEST(PolygonFillerTest, ALongShallowEdgeLeavesNoHole) {
  Ref<Surface32> surface = MakeSurface(320, 30);
  Ref<Canvas> canvas(surface->CreateCanvas());
  PolygonFiller filler;
  // The top edge climbs one pixel over 300 columns. In row 9 the covered part grows as x / 300, so
  // it is about half at column 150, where the check starts, and nearly full at 299. A zero there
  // would be a gap in the edge.
  filler.FillAntialiased(Path({{0, 10}, {300, 9}, {300, 20}, {0, 20}}).get(), canvas.get());
  for (int x = 150; x < 299; ++x) EXPECT_GT(filler.GetCoverage()[9 * 320 + x], 0) << x;
}

TEST(PolygonFillerTest, PartialCoverageScalesTheAlphaOrTheValue) {
  Ref<Surface32> surface = MakeSurface(40, 40);
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->SetColor(0xFF0000FF);
  Ref<PointPath> path = Path({{5.3f, 4.6f}, {33.8f, 9.2f}, {21.1f, 35.7f}});
  // The coverage alone, computed through a canvas over a scratch surface.
  Ref<Surface32> scratch = MakeSurface(40, 40);
  Ref<Canvas> scratchCanvas(scratch->CreateCanvas());
  PolygonFiller filler;
  // The scratch canvas has the same 40 by 40 size, so this coverage lines up pixel for pixel with
  // both surfaces checked below.
  filler.FillAntialiased(path.get(), scratchCanvas.get());
  canvas->FillPolygon(path.get(), true);
  int partial = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const int32_t c = filler.GetCoverage()[y * 40 + x];
      // Plotted at alpha 255 x c / 255 = c: blue 255 blends to 255 x c >> 8; full is exact.
      const uint32_t blue = c == 255 ? 255 : static_cast<uint32_t>(255 * c >> 8);
      ASSERT_EQ(PixelAt(surface.get(), x, y), blue) << x << "," << y;
      if (c > 0 && c < 255) ++partial;
    }
  // Without enough edge pixels the loop above would have compared little besides empty and full
  // ones.
  EXPECT_GT(partial, 20);
  // The fill must leave the canvas alpha as it found it, although coverage scales the alpha of the
  // pixels it plots.
  EXPECT_EQ(canvas->GetAlpha(), 255);
  // The channel mode scales the value the same way: 200 at coverage 51 is 40, at 200 is 156.
  Ref<Surface32> image = MakeSurface(40, 40);
  Ref<Canvas> imageCanvas(image->CreateCanvas());
  imageCanvas->FillPolygonChannel(0, 200, path.get(), true);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const int32_t c = filler.GetCoverage()[y * 40 + x];
      ASSERT_EQ(PixelAt(image.get(), x, y) >> 24, static_cast<uint32_t>(200 * c / 255));
    }
  EXPECT_EQ(200 * 51 / 255, 40);
  EXPECT_TRUE(image->IsChanged());
}

TEST(PolygonFillerTest, FillsFollowTheOriginAndTheClip) {
  Ref<Surface32> placed = MakeSurface(20, 20);
  Ref<Canvas> canvas(placed->CreateCanvas());
  canvas->SetColor(0xFFFFFFFF);
  canvas->SetOrigin(3, 2);
  // The clip is in surface coordinates and does not move with the origin. The polygon spans x 3 to
  // 15 after the shift and is cut at 10; a clip moved by the origin would cut at 13.
  canvas->SetClip(0, 0, 10, 20);
  canvas->FillPolygon(Path({{0, 0}, {12, 0}, {12, 6}, {0, 6}}).get(), false);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x < 10 && y >= 2 && y < 8;
      EXPECT_EQ(PixelAt(placed.get(), x, y), inside ? 0x00FFFFFFu : 0u) << x << "," << y;
    }
  // The same in channel mode.
  Ref<Surface32> image = MakeSurface(20, 20);
  Ref<Canvas> imageCanvas(image->CreateCanvas());
  imageCanvas->SetOrigin(3, 2);
  imageCanvas->SetClip(0, 0, 10, 20);
  // Channel 1 is the byte at bits 16 to 23, so 0xAB appears as 0x00AB0000 and the other three
  // bytes stay 0.
  imageCanvas->FillPolygonChannel(1, 0xAB, Path({{0, 0}, {12, 0}, {12, 6}, {0, 6}}).get(), false);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool inside = x >= 3 && x < 10 && y >= 2 && y < 8;
      EXPECT_EQ(PixelAt(image.get(), x, y), inside ? 0x00AB0000u : 0u) << x << "," << y;
    }
}

TEST(PolygonFillerTest, DegenerateAndForeignTargetsAreLeftAlone) {
  Ref<Surface32> surface = MakeSurface(8, 8);
  Ref<Canvas> canvas(surface->CreateCanvas());
  canvas->SetColor(0xFFFFFFFF);
  canvas->FillPolygon(Path({}).get(), true);
  // These coordinates are far outside the range of a 32-bit integer, yet the part of the triangle
  // over the surface must still be filled.
  canvas->FillPolygon(Path({{-1e30f, -1e30f}, {1e30f, 0}, {0, 1e30f}}).get(), true);
  EXPECT_EQ(PixelAt(surface.get(), 0, 0), 0x00FFFFFFu);  // the huge triangle covers it
  Ref<Surface32> clean = MakeSurface(8, 8);
  Ref<Canvas> cleanCanvas(clean->CreateCanvas());
  cleanCanvas->SetColor(0xFFFFFFFF);
  cleanCanvas->FillPolygon(Path({{100, 100}, {120, 100}, {110, 130}}).get(), true);
  // Two points enclose no area, so nothing is drawn even though the line between them crosses the
  // surface.
  cleanCanvas->FillPolygon(Path({{0, 0}, {7, 7}}).get(), false);
  // One NaN coordinate is enough to make the whole polygon draw nothing. Its other two points lie
  // on or at the border of the surface.
  cleanCanvas->FillPolygon(Path({{0, 0}, {NAN, 7}, {7, 0}}).get(), true);
  EXPECT_EQ(Pixels(clean.get()), std::vector<uint32_t>(64, 0));
  // A 16-bit target takes the drawn fill but not the 32-bit channel write.
  Ref<Surface16> narrow = MakeSurface16(8, 8, 0, 9);
  Ref<Canvas> narrowCanvas(narrow->CreateCanvas());
  narrowCanvas->FillPolygonChannel(0, 255, Path({{0, 0}, {8, 0}, {8, 8}}).get(), true);
  // Pixel (6, 1) lies well inside the triangle, so the untouched colour 0 and alpha 9 show that
  // the channel write was refused.
  EXPECT_EQ(Colour16At(narrow.get(), 6, 1), 0);
  EXPECT_EQ(AlphaAt(narrow.get(), 6, 1), 9);
  narrowCanvas->SetColor(0xFFFFFFFF);
  narrowCanvas->FillPolygon(Path({{0, 0}, {8, 0}, {8, 8}}).get(), true);
  EXPECT_EQ(Colour16At(narrow.get(), 6, 1), 0xFFFF);
  // Pixel (1, 6) is on the other side of the diagonal and shows that the fill kept to the
  // triangle.
  EXPECT_EQ(Colour16At(narrow.get(), 1, 6), 0);
}

}  // namespace
