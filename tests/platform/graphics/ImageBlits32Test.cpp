/*
 * Checks the rotated and scaled image blits pixel by pixel, mostly through Canvas and once through
 * RotateBlit32 directly. Random rotations are compared with a slow reference implementation, while
 * the other tests use small images whose result can be worked out by hand. Targets are often
 * filled with a marker value first, so that stray writes and changes to the top byte show up. Many
 * tests switch the image's alpha off, so that source colours arrive unblended and can be compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/graphics/Canvas32.h"
#include "platform/graphics/PixelLoops32.h"
#include "tests/platform/graphics/GraphicsFixtures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The rotated blit word for word as the placement rule gives it (nearest sampling, the
// whole image's box, 32-bit fixed point): an oracle for small images.
void ReferenceRotate(Surface* image, int sx, int sy, int sw, int sh, Surface* target,
                     const Rect& clip, int x, int y, int px, int py, double angle, double b) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Moves the image's origin so that the pivot stays where it would be without a turn. For a
  // quarter turn about (4, 0) the origin moves by (4, -4); the pivot, now 4 below the origin, is
  // back at (x + 4, y).
  x += px - static_cast<int>((px * c - py * s) * b);
  y += py - static_cast<int>((px * s + py * c) * b);
  const float W = static_cast<float>(image->GetWidth()), H = static_cast<float>(image->GetHeight());
  // The corners are those of the whole image, even when only a part of it is drawn. They are
  // computed in float because the box is truncated below, and another precision could move an edge
  // by a pixel.
  const float corners[4][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (auto& corner : corners) {
    const float mx = static_cast<float>(x) +
                     (corner[0] * static_cast<float>(c) - corner[1] * static_cast<float>(s)) *
                         static_cast<float>(b);
    const float my = static_cast<float>(y) +
                     (corner[0] * static_cast<float>(s) + corner[1] * static_cast<float>(c)) *
                         static_cast<float>(b);
    minX = std::min(minX, mx), maxX = std::max(maxX, mx), minY = std::min(minY, my),
    maxY = std::max(maxY, my);
  }
  const int left = static_cast<int>(minX), top = static_cast<int>(minY);
  // The size is truncated from the difference, not from the two ends: 1.6 to 4.4 gives left 1 and
  // width 2, so columns 1 and 2 are visited.
  const int width = static_cast<int>(maxX - minX), height = static_cast<int>(maxY - minY);
  const int l = std::max(left, clip.x), t = std::max(top, clip.y);
  const int r = std::min(left + width, clip.x + clip.width),
            bt = std::min(top + height, clip.y + clip.height);
  if (r <= l || bt <= t) return;
  // Source steps per target pixel with 20 fraction bits (1048576 is 2 to the 20th). They divide by
  // the scale because the mapping runs from target to source: at scale 2 without a turn, du is
  // 524288, half a source pixel.
  const int du = static_cast<int>(std::cos(angle) / b * 1048576.0);
  const int dv = static_cast<int>(std::sin(angle) / b * 1048576.0);
  const int ox = x - l, oy = y - t;
  // The source position of the box's first visible pixel, found by turning its offset from the
  // origin backwards. The loops only add steps from here: a row down adds (dv, du), a column to
  // the right (du, -dv).
  int u = -(ox * du + oy * dv), v = ox * dv - oy * du;
  for (int ty = t; ty < bt; ++ty, u += dv, v += du) {
    int ru = u, rv = v;
    for (int tx = l; tx < r; ++tx, ru += du, rv -= dv) {
      // The shift rounds down, so a position just below 0 becomes -1 and is rejected instead of
      // falling into the first column.
      const int su = (ru >> 20) + sx, sv = (rv >> 20) + sy;
      if (su < sx || su >= sx + sw || sv < sy || sv >= sy + sh) continue;
      uint32_t& d = PixelAt(target, tx, ty);
      // Only the colour is copied; the target keeps its own top byte.
      d = (d & 0xFF000000) | (PixelAt(image, su, sv) & 0x00FFFFFF);
    }
  }
}

TEST(ImageBlits32Test, RotationMatchesThePlacementRuleOverRandomFrames) {
  std::mt19937 random(5);
  // Scales of at least 0.3 and small images keep the fixed-point products of the reference within
  // 32 bits.
  std::uniform_real_distribution<double> angle(-7.0, 7.0), scale(0.3, 3.0);
  std::uniform_int_distribution<int> size(1, 24), place(-20, 60), small(0, 10);
  for (int n = 0; n < 400; ++n) {
    Ref<Surface32> image = MakeSurface(size(random), size(random));
    FillRandom(image.get(), random);
    image->SetUsesAlpha(false);
    const int sx = small(random) % image->GetWidth(), sy = small(random) % image->GetHeight();
    // Gives a width of at least 1 that ends inside the image: with image width 10 and sx 7 it is
    // 1, 2 or 3.
    const int sw = 1 + small(random) % (image->GetWidth() - sx);
    const int sh = 1 + small(random) % (image->GetHeight() - sy);
    // The clip starts at 10 at most and is at most 40 wide, so it stays within the 50 x 50 target.
    const Rect clip{small(random), small(random), 30 + small(random), 30 + small(random)};
    // Every fifth frame has a negative scale, which turns the image by a further half turn.
    const double a = angle(random), b = (n % 5 == 0 ? -1 : 1) * scale(random);
    const int x = place(random), y = place(random), px = small(random), py = small(random);
    Ref<Surface32> expected = MakeSurface(50, 50, 0x5A5A5A5A);
    ReferenceRotate(image.get(), sx, sy, sw, sh, expected.get(), clip, x, y, px, py, a, b);
    Ref<Surface32> got = MakeSurface(50, 50, 0x5A5A5A5A);
    RotateBlit32(image.get(), sx, sy, sw, sh, got.get(), clip, x, y, px, py, false, a, b,
                 BlitForm::kOpaque, 255);
    ASSERT_EQ(Pixels(got.get()), Pixels(expected.get())) << n << " angle " << a << " scale " << b;
  }
}

TEST(ImageBlits32Test, NoTurnDrawsTheSourcePixelForPixel) {
  std::mt19937 random(1);
  Ref<Surface32> image = MakeSurface(8, 6);
  FillRandom(image.get(), random);
  image->SetUsesAlpha(false);
  Ref<Surface32> target = MakeSurface(20, 20);
  Ref<Canvas> canvas(target->CreateCanvas());
  // With no turn and scale 1 the pivot (3, 2) must have no effect, since its shift cancels out.
  canvas->DrawImageRotated(image.get(), 0.0, 1.0, 5, 7, 2, 1, 4, 3, 3, 2);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(PixelAt(target.get(), 5 + i, 7 + j),
                PixelAt(image.get(), 2 + i, 1 + j) & 0x00FFFFFF);
  // The four columns drawn are 5 to 8, so column 9 must stay empty.
  EXPECT_EQ(PixelAt(target.get(), 9, 7), 0u);
}

TEST(ImageBlits32Test, HalfTurnSamplesEachPixelAtItsTopLeftCorner) {
  std::mt19937 random(2);
  const int W = 6, H = 4, x = 10, y = 10;
  Ref<Surface32> image = MakeSurface(W, H);
  FillRandom(image.get(), random);
  image->SetUsesAlpha(false);
  Ref<Surface32> target = MakeSurface(20, 20, 0x01010101);
  Ref<Canvas> canvas(target->CreateCanvas());
  canvas->DrawImageRotated(image.get(), kPi, 1.0, x, y, 0, 0, W, H, 0, 0);
  // The target pixel at x - 1 - i lies i + 1 source pixels from the origin, so source column 0
  // would land on x itself, just outside the box. The same holds for rows, which is why both loops
  // stop one short.
  for (int j = 0; j + 1 < H; ++j)
    for (int i = 0; i + 1 < W; ++i)
      EXPECT_EQ(PixelAt(target.get(), x - 1 - i, y - 1 - j) & 0x00FFFFFF,
                PixelAt(image.get(), i + 1, j + 1) & 0x00FFFFFF);
  // The box's first row and column stay as they were.
  EXPECT_EQ(PixelAt(target.get(), x - W, y - 1), 0x01010101u);
  EXPECT_EQ(PixelAt(target.get(), x - 1, y - H), 0x01010101u);
  // Scale -1 is the same half turn.
  Ref<Surface32> flipped = MakeSurface(20, 20, 0x01010101);
  Ref<Canvas> other(flipped->CreateCanvas());
  other->DrawImageRotated(image.get(), 0.0, -1.0, x, y, 0, 0, W, H, 0, 0);
  EXPECT_EQ(PixelAt(flipped.get(), x - 2, y - 2), PixelAt(target.get(), x - 2, y - 2));
}

TEST(ImageBlits32Test, TinyScaleOrZeroAlphaDrawsNothing) {
  Ref<Surface32> image = MakeSurface(4, 4, 0xFFFFFFFF);
  Ref<Surface32> target = MakeSurface(10, 10);
  Ref<Canvas> canvas(target->CreateCanvas());
  // The source step is the inverse of the scale, here 20000 pixels per target pixel, so scales
  // this close to zero draw nothing, whatever their sign.
  canvas->DrawImageRotated(image.get(), 0.3, 0.00005, 2, 2, 0, 0, 4, 4, 0, 0);
  canvas->DrawImageRotatedSmooth(image.get(), 0.3, -0.0001, 2, 2, 0, 0, 4, 4, 0, 0);
  canvas->SetAlpha(0);
  canvas->DrawImageRotated(image.get(), 0.3, 1.0, 2, 2, 0, 0, 4, 4, 0, 0);
  // A canvas alpha of 0 has to stop the scaled form as well as the rotated one.
  canvas->DrawImageScaledSmooth(image.get(), 0, 0, 4, 4, 0, 0, 8, 8);
  for (uint32_t pixel : Pixels(target.get())) EXPECT_EQ(pixel, 0u);
}

TEST(ImageBlits32Test, SmoothRotationLeavesNearlyTransparentSamples) {
  Ref<Surface32> image = MakeSurface(4, 4, 0x05FFFFFF);
  // One opaque pixel among nearly transparent ones of the same white, so that a single draw shows
  // both outcomes: skipped and copied.
  PixelAt(image.get(), 0, 0) = 0xFFFFFFFF;
  Ref<Surface32> target = MakeSurface(10, 10, 0x22000000);
  Ref<Canvas> canvas(target->CreateCanvas());
  canvas->DrawImageRotatedSmooth(image.get(), 0.0, 1.0, 2, 2, 0, 0, 4, 4, 0, 0);
  EXPECT_EQ(PixelAt(target.get(), 3, 3), 0x22000000u);  // a = 5: untouched
  EXPECT_EQ(PixelAt(target.get(), 2, 2), 0x22FEFEFEu);  // 255 x 255 >> 8 = 254 > 250: copied
}

TEST(ImageBlits32Test, DoubleScaleRepeatsEveryPixelInATwoByTwoBlock) {
  std::mt19937 random(4);
  Ref<Surface32> image = MakeSurface(10, 10);
  FillRandom(image.get(), random);
  image->SetUsesAlpha(false);
  Ref<Surface32> target = MakeSurface(24, 24);
  Ref<Canvas> canvas(target->CreateCanvas());
  canvas->DrawImageScaled(image.get(), 0, 0, 10, 10, 2, 2, 20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(PixelAt(target.get(), 2 + x, 2 + y),
                PixelAt(image.get(), x / 2, y / 2) & 0x00FFFFFF);
  EXPECT_EQ(PixelAt(target.get(), 22, 22), 0u);
  // A target width of 0 draws nothing. Pixel (0, 0) lies outside the first rectangle, which began
  // at (2, 2), so it would show any write.
  canvas->DrawImageScaled(image.get(), 0, 0, 10, 10, 0, 0, 0, 20);
  EXPECT_EQ(PixelAt(target.get(), 0, 0), 0u);
}

TEST(ImageBlits32Test, ScaledFormsBlendLikeDrawImage) {
  Ref<Surface32> image = MakeSurface(2, 2, 0x800000FF);
  Ref<Surface32> target = MakeSurface(4, 4, 0x11000000);
  Ref<Canvas> canvas(target->CreateCanvas());
  canvas->DrawImageScaled(image.get(), 0, 0, 2, 2, 0, 0, 4, 4);
  // 255 x 127 >> 8 is 126, or 0x7E, over black; the target's top byte 0x11 is kept.
  EXPECT_EQ(PixelAt(target.get(), 3, 3), 0x1100007Eu);  // a = 127
  // Without the image's alpha, the canvas alpha of 64 is the only weight, and it blends over the
  // 126 left by the first draw.
  image->SetUsesAlpha(false);
  canvas->SetAlpha(64);
  canvas->DrawImageScaled(image.get(), 0, 0, 2, 2, 0, 0, 4, 4);
  EXPECT_EQ(PixelAt(target.get(), 0, 0), 0x1100009Eu);  // 126 + (129 x 64) >> 8
}

TEST(ImageBlits32Test, SmoothScalingOfAFrameNeverBlendsInTheNextFrame) {
  // Two 2 x 2 frames side by side: the first black, the second white.
  Ref<Surface32> sheet = MakeSurface(4, 2, 0xFF000000);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) PixelAt(sheet.get(), x, y) = 0xFFFFFFFF;
  sheet->SetUsesAlpha(false);
  Ref<Surface32> target = MakeSurface(7, 7, 0x12000000);
  Ref<Canvas> canvas(target->CreateCanvas());
  // The step is 2/7, so the last column samples at about 1.71, where plain bilinear sampling would
  // mix in the white column 2 of the next frame.
  canvas->DrawImageScaledSmooth(sheet.get(), 0, 0, 2, 2, 0, 0, 7, 7);
  for (uint32_t pixel : Pixels(target.get())) EXPECT_EQ(pixel, 0x12000000u);
  // Inside one frame the samples are bilinear: a grey ramp between two columns.
  PixelAt(sheet.get(), 1, 0) = 0xFFFFFFFF;
  PixelAt(sheet.get(), 1, 1) = 0xFFFFFFFF;
  canvas->DrawImageScaledSmooth(sheet.get(), 0, 0, 2, 2, 0, 0, 4, 4);
  // Column 1 samples at u = 0.5: half of 255, truncated.
  EXPECT_EQ(PixelAt(target.get(), 1, 0), 0x127F7F7Fu);
  // Column 0 samples at exactly u = 0 and takes nothing from the white column beside it.
  EXPECT_EQ(PixelAt(target.get(), 0, 0), 0x12000000u);
}

TEST(ImageBlits32Test, SourceRectanglesBeyondTheImageReadNothingOutside) {
  // The surfaces are exactly their size, so the address checker sees any read beyond.
  std::mt19937 random(9);
  Ref<Surface32> image = MakeSurface(5, 5);
  FillRandom(image.get(), random);
  Ref<Surface32> target = MakeSurface(30, 30);
  Ref<Canvas> canvas(target->CreateCanvas());
  for (bool smooth : {false, true}) {
    for (bool alpha : {false, true}) {
      image->SetUsesAlpha(alpha);
      // The calls in this loop have no expected pixels; what counts is that they stay inside the
      // image's memory. This one reaches past all four edges.
      canvas->DrawImageRotated(image.get(), 0.7, 1.5, 10, 10, -3, -3, 20, 20, 0, 0);
      canvas->DrawImageRotatedSmooth(image.get(), 2.0, 3.0, 10, 10, 2, 2, 9, 9, 1, 1);
      if (smooth)
        canvas->DrawImageScaledSmooth(image.get(), -4, -4, 40, 12, 0, 0, 30, 30);
      else
        canvas->DrawImageScaled(image.get(), 3, 3, 40, 40, 0, 0, 30, 30);
      // This source rectangle lies wholly outside the image, and the next has a negative width.
      canvas->DrawImageScaled(image.get(), 9, 9, 3, 3, 0, 0, 30, 30);
      canvas->DrawImageScaled(image.get(), 0, 0, -5, 5, 0, 0, 30, 30);
    }
  }
  // Inside the image the stretched source still lands where the rectangle puts it.
  Ref<Surface32> other = MakeSurface(8, 8);
  Ref<Canvas> fresh(other->CreateCanvas());
  image->SetUsesAlpha(false);
  // Two source columns from -1 are stretched over eight pixels, so pixels 0 to 3 sample column -1
  // and pixels 4 to 7 column 0.
  fresh->DrawImageScaled(image.get(), -1, 0, 2, 1, 0, 0, 8, 1);
  EXPECT_EQ(PixelAt(other.get(), 3, 0), 0u);  // samples column -1: left alone
  EXPECT_EQ(PixelAt(other.get(), 4, 0), PixelAt(image.get(), 0, 0) & 0x00FFFFFF);
}

TEST(ImageBlits32Test, LargeImagesStepWithoutOverflow) {
  // A frame far into a wide sheet: its fixed-point start is beyond 32 bits.
  Ref<Surface32> sheet = MakeSurface(4096, 2);
  // Row 1 stores its own column numbers, so a drawn pixel tells which column was sampled. Row 0
  // stays zero and would reveal a wrong row.
  for (int x = 0; x < 4096; ++x) PixelAt(sheet.get(), x, 1) = static_cast<uint32_t>(x);
  sheet->SetUsesAlpha(false);
  Ref<Surface32> target = MakeSurface(500, 2);
  Ref<Canvas> canvas(target->CreateCanvas());
  canvas->DrawImageScaled(sheet.get(), 3000, 1, 1000, 1, 0, 0, 500, 1);
  // 1000 columns shrink to 500, a step of 2: pixel 37 shows column 3074.
  for (int i = 0; i < 500; i += 37) EXPECT_EQ(PixelAt(target.get(), i, 0), 3000u + 2 * i);
  // Goes to the second target row, apart from the scaled result, and reads columns 3500 to 3899
  // one to one.
  canvas->DrawImageRotated(sheet.get(), 0.0, 1.0, 0, 1, 3500, 1, 400, 1, 0, 0);
  for (int i = 0; i < 400; i += 37) EXPECT_EQ(PixelAt(target.get(), i, 1), 3500u + i);
}

}  // namespace
