#include "core/scene/PointPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "core/object/Ref.h"
#include "core/scene/Easing.h"
#include "core/scene/PixelRounding.h"

namespace {

Ref<PointPath> MakePath(std::initializer_list<PathPoint> points) {
  Ref<PointPath> path(new PointPath);
  path->Resize(static_cast<int32_t>(points.size()));
  int32_t i = 0;
  for (const PathPoint& point : points) path->SetPoint(i++, point.x, point.y);
  path->UpdateBounds();
  return path;
}

void ExpectPoints(const PointPath& path, const std::vector<PathPoint>& expected) {
  ASSERT_EQ(path.GetCount(), static_cast<int32_t>(expected.size()));
  for (int32_t i = 0; i < path.GetCount(); ++i) {
    EXPECT_NEAR(path.GetPoint(i).x, expected[i].x, 1e-4) << "point " << i;
    EXPECT_NEAR(path.GetPoint(i).y, expected[i].y, 1e-4) << "point " << i;
  }
}

}  // namespace

TEST(PixelRounding, RoundsHalvesToEvenAndSaturates) {
  // Expected values from Python's round(), which also rounds halves to even.
  const struct {
    double value;
    int32_t rounded;
    int32_t truncated;
  } cases[] = {
      {2.5, 2, 2},
      {3.5, 4, 3},
      {-2.5, -2, -2},
      {0.5, 0, 0},
      {-0.5, 0, 0},
      {1.5, 2, 1},
      {2.4999, 2, 2},
      {-1.7, -2, -1},
      {99.99, 100, 99},
      {1e12, 2147483647, 2147483647},
      {-1e12, -2147483647 - 1, -2147483647 - 1},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToPixel(c.value), c.rounded) << c.value;
    EXPECT_EQ(TruncateToPixel(c.value), c.truncated) << c.value;
  }
}

TEST(Easing, CurvesMeetTheirEnds) {
  EXPECT_EQ(EaseLinear(0.37f), 0.37f);
  const float smooth[][2] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {0.25f, 0.15625f}};
  for (const auto& c : smooth) EXPECT_FLOAT_EQ(EaseSmoothstep(c[0]), c[1]) << c[0];
  for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
    EXPECT_NEAR(EaseSmoothstep(t), 3 * t * t - 2 * t * t * t, 1e-6) << t;
  }
}

TEST(PointPath, ResizeAndAddPoint) {
  Ref<PointPath> path(new PointPath);
  EXPECT_TRUE(path->Resize(0));
  EXPECT_FALSE(path->Resize(-1));
  EXPECT_TRUE(path->AddPoint(3, -4));
  EXPECT_TRUE(path->AddPoint(10, 6));
  ASSERT_EQ(path->GetCount(), 2);
  EXPECT_EQ(path->GetPoint(1).x, 10.0f);
  EXPECT_EQ(path->GetBoundsX(), 3);
  EXPECT_EQ(path->GetBoundsY(), -4);
  EXPECT_EQ(path->GetBoundsWidth(), 7);
  EXPECT_EQ(path->GetBoundsHeight(), 10);
  EXPECT_TRUE(path->Resize(2));
  EXPECT_TRUE(path->Resize(3));
  EXPECT_EQ(path->GetPoint(1).y, 6.0f);  // kept across growth
  EXPECT_TRUE(path->Resize(0));
  EXPECT_EQ(path->GetCount(), 0);
  // Out-of-range indices neither write nor read outside the array.
  path->SetPoint(0, 1.0f, 1.0f);
  EXPECT_EQ(path->GetPoint(5).x, 0.0f);
  EXPECT_EQ(path->GetPoint(-1).y, 0.0f);
}

TEST(PointPath, BoundsAreRoundedHalvesToEven) {
  Ref<PointPath> path = MakePath({{1.4f, 2.6f}, {5.5f, 3.5f}});
  EXPECT_EQ(path->GetBoundsX(), 1);
  EXPECT_EQ(path->GetBoundsY(), 3);
  EXPECT_EQ(path->GetBoundsWidth(), 5);
  EXPECT_EQ(path->GetBoundsHeight(), 1);
  // 2.5 rounds to 2, not away from zero.
  path = MakePath({{2.5f, -2.5f}, {4.5f, 0.5f}});
  EXPECT_EQ(path->GetBoundsX(), 2);
  EXPECT_EQ(path->GetBoundsY(), -2);
  EXPECT_EQ(path->GetBoundsWidth(), 2);
  EXPECT_EQ(path->GetBoundsHeight(), 2);
  path = MakePath({});
  EXPECT_EQ(path->GetBoundsWidth(), 0);
}

TEST(PointPath, ClosedWithinTolerance) {
  EXPECT_TRUE(MakePath({{0, 0}, {50, 0}, {0.0005f, 0.0005f}})->IsClosed());
  EXPECT_FALSE(MakePath({{0, 0}, {50, 0}, {0.002f, 0.0005f}})->IsClosed());
  EXPECT_FALSE(MakePath({{0, 0}, {50, 0}, {0.0005f, 0.002f}})->IsClosed());
  // Too short to close: one point would make index 1 its successor.
  EXPECT_FALSE(MakePath({{4, 4}})->IsClosed());
  EXPECT_FALSE(MakePath({})->IsClosed());
  EXPECT_TRUE(MakePath({{4, 4}, {4, 4}})->IsClosed());
}

TEST(PointPath, IndexRulesOpenAndClosed) {
  Ref<PointPath> open = MakePath({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  const int32_t openNext[] = {1, 2, 3, 0};
  const int32_t openPrevious[] = {3, 0, 1, 2};
  Ref<PointPath> closed = MakePath({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  const int32_t closedNext[] = {1, 2, 0, 1};
  const int32_t closedPrevious[] = {2, 0, 1, 2};
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(open->Successor(k), openNext[k]) << k;
    EXPECT_EQ(open->Predecessor(k), openPrevious[k]) << k;
    EXPECT_EQ(closed->Successor(k), closedNext[k]) << k;
    EXPECT_EQ(closed->Predecessor(k), closedPrevious[k]) << k;
  }
  Ref<PointPath> empty = MakePath({});
  EXPECT_EQ(empty->Successor(0), 0);
  EXPECT_EQ(empty->Predecessor(0), 0);
}

TEST(PointPath, Length) {
  Ref<PointPath> square = MakePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  EXPECT_DOUBLE_EQ(square->GetLength(), 400.0);
  EXPECT_DOUBLE_EQ(square->GetLengthFrom(2), 400.0);  // a closed path goes all the way round
  Ref<PointPath> open = MakePath({{0, 0}, {3, 4}, {3, 14}});
  EXPECT_DOUBLE_EQ(open->GetLength(), 15.0);
  EXPECT_DOUBLE_EQ(open->GetLengthFrom(1), 10.0);
  EXPECT_DOUBLE_EQ(open->GetLengthFrom(2), 0.0);
  EXPECT_DOUBLE_EQ(MakePath({{5, 5}})->GetLength(), 0.0);
  EXPECT_DOUBLE_EQ(MakePath({})->GetLength(), 0.0);
}

// Expected curves from an independent evaluation in Python with the standard Hermite
// basis h00 to h11 and the same tangent and index rules.
TEST(PointPath, SmoothMatchesHermiteReference) {
  Ref<PointPath> open = MakePath({{0, 0}, {10, 0}, {20, 10}, {20, 30}});
  Ref<PointPath> out(new PointPath);
  ASSERT_TRUE(open->Smooth(out.get(), 0, 3, 4, false));
  ExpectPoints(*out, {{0.0f, 0.0f},
                      {-0.78125f, -4.6875f},
                      {1.25f, -5.0f},
                      {5.15625f, -2.8125f},
                      {10.0f, 0.0f},
                      {13.90625f, 1.5625f},
                      {16.25f, 2.5f},
                      {17.96875f, 4.6875f},
                      {20.0f, 10.0f},
                      {22.34375f, 17.8125f},
                      {23.75f, 25.0f},
                      {23.28125f, 29.6875f},
                      {20.0f, 30.0f}});
  EXPECT_EQ(out->GetBoundsX(), -1);
  EXPECT_EQ(out->GetBoundsY(), -5);
  EXPECT_EQ(out->GetBoundsWidth(), 25);

  ASSERT_TRUE(open->Smooth(out.get(), 0, 3, 4, true));
  ExpectPoints(*out, {{0.0f, 0.0f},
                      {0.625f, -0.46875f},
                      {2.5f, -1.25f},
                      {5.625f, -1.40625f},
                      {10.0f, 0.0f},
                      {13.90625f, 1.5625f},
                      {16.25f, 2.5f},
                      {17.96875f, 4.6875f},
                      {20.0f, 10.0f},
                      {21.40625f, 17.34375f},
                      {21.25f, 23.75f},
                      {20.46875f, 28.28125f},
                      {20.0f, 30.0f}});
  EXPECT_EQ(open->GetCount(), 4);  // the source is untouched
}

TEST(PointPath, SmoothClosedPathInPlace) {
  Ref<PointPath> square = MakePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  ASSERT_TRUE(square->Smooth(0, 4, 3, false));
  const float third = 100.0f / 3, ninths = 200.0f / 9;
  ExpectPoints(*square, {{0, 0},
                         {third, -ninths},
                         {2 * third, -ninths},
                         {100, 0},
                         {100 + ninths, third},
                         {100 + ninths, 2 * third},
                         {100, 100},
                         {2 * third, 100 + ninths},
                         {third, 100 + ninths},
                         {0, 100},
                         {-ninths, 2 * third},
                         {-ninths, third},
                         {0, 0}});
  EXPECT_TRUE(square->IsClosed());
}

TEST(PointPath, SmoothThreePointsGivesTwentyOne) {
  Ref<PointPath> path = MakePath({{0, 0}, {50, 20}, {100, 0}});
  ASSERT_TRUE(path->Smooth(0, 2, 10, true));
  ASSERT_EQ(path->GetCount(), 21);
  EXPECT_NEAR(path->GetPoint(1).x, 0.5f, 1e-5);
  EXPECT_NEAR(path->GetPoint(1).y, 0.56f, 1e-5);
  EXPECT_EQ(path->GetPoint(10).x, 50.0f);
  EXPECT_EQ(path->GetPoint(20).x, 100.0f);
}

TEST(PointPath, SmoothDegenerateArguments) {
  // No division for steps of 0 or less: only the control points remain.
  for (int32_t steps : {1, 0, -3}) {
    Ref<PointPath> path = MakePath({{0, 0}, {50, 20}, {100, 0}});
    ASSERT_TRUE(path->Smooth(0, 2, steps, false)) << steps;
    ExpectPoints(*path, {{0, 0}, {50, 20}, {100, 0}});
  }
  // Indices outside the path are pulled in; nothing is read beyond it.
  Ref<PointPath> path = MakePath({{0, 0}, {50, 20}, {100, 0}});
  Ref<PointPath> out(new PointPath);
  ASSERT_TRUE(path->Smooth(out.get(), -5, 99, 1, false));
  ExpectPoints(*out, {{0, 0}, {50, 20}, {100, 0}});
  ASSERT_TRUE(path->Smooth(out.get(), 7, 1, 1, false));  // first taken as 2: wraps round
  EXPECT_EQ(out->GetPoint(out->GetCount() - 1).x, 50.0f);
  // Short paths are copied.
  for (int32_t n : {0, 1}) {
    Ref<PointPath> shortPath(new PointPath);
    for (int32_t i = 0; i < n; ++i) shortPath->AddPoint(7, 8);
    ASSERT_TRUE(shortPath->Smooth(out.get(), 0, 5, 10, true));
    EXPECT_EQ(out->GetCount(), n);
  }
  // A closed pair walked against its cycle stops after one pass.
  Ref<PointPath> pair = MakePath({{3, 3}, {3, 3}});
  ASSERT_TRUE(pair->Smooth(out.get(), 1, 0, 2, false));
  EXPECT_LE(out->GetCount(), 2 * 2 + 1);
  EXPECT_FALSE(path->Smooth(nullptr, 0, 2, 4, false));
}
