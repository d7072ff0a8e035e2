#include "core/scene/ModifierPath.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"

namespace {

Ref<PointPath> MakePath(std::initializer_list<std::pair<int32_t, int32_t>> points) {
  Ref<PointPath> path(new PointPath);
  for (const auto& [x, y] : points) path->AddPoint(x, y);
  return path;
}

Ref<PointPath> Square() { return MakePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}); }

class ModifierPathTest : public ::testing::Test {
 protected:
  ModifierPath* Make(PointPath* path, int32_t duration, bool looping = false, bool smooth = false,
                     int32_t first = 0) {
    modifier = new ModifierPath(path, duration, looping, smooth, first);
    modifier->SetTarget(node.get());
    hold = modifier;
    return modifier;
  }
  std::pair<int32_t, int32_t> Step(int32_t ms) {
    modifier->Update(ms);
    return {node->GetX(), node->GetY()};
  }

  Ref<GameNode> node{new GameNode};
  Ref<ModifierPath> hold;
  ModifierPath* modifier = nullptr;
};

using Position = std::pair<int32_t, int32_t>;

}  // namespace

TEST_F(ModifierPathTest, WalksTheSquareByArcLength) {
  Make(Square().get(), 400);
  EXPECT_EQ(Step(100), Position(0, 0));  // the first update finds nothing elapsed
  EXPECT_EQ(Step(100), Position(100, 0));
  EXPECT_EQ(Step(100), Position(100, 100));
  EXPECT_EQ(Step(50), Position(0, 100));
  EXPECT_EQ(modifier->GetCurrentIndex(), 2);  // a corner met exactly is not yet passed
  EXPECT_FALSE(modifier->IsFinished());
  EXPECT_EQ(Step(50), Position(0, 50));
  EXPECT_TRUE(modifier->IsDone());
  EXPECT_FALSE(modifier->IsFinished());
  EXPECT_EQ(Step(16), Position(0, 0));  // snaps to the last point
  EXPECT_TRUE(modifier->IsFinished());
}

TEST_F(ModifierPathTest, PassesTwoCornersInOneStep) {
  Make(Square().get(), 400);
  Step(250);
  EXPECT_EQ(Step(16), Position(50, 100));
  EXPECT_EQ(modifier->GetCurrentIndex(), 2);
}

TEST_F(ModifierPathTest, RoundsHalvesToEven) {
  Make(MakePath({{0, 0}, {10, 5}}).get(), 4);
  Step(1);
  EXPECT_EQ(Step(1), Position(2, 1));  // (2.5, 1.25)
  EXPECT_EQ(Step(1), Position(5, 2));  // (5, 2.5)
  EXPECT_EQ(Step(1), Position(8, 4));  // (7.5, 3.75)
}

TEST_F(ModifierPathTest, SmoothEasing) {
  Make(MakePath({{0, 0}, {1000, 0}}).get(), 400, false, true);
  Step(100);
  EXPECT_EQ(Step(100).first, 156);  // smoothstep(0.25) = 0.15625
  EXPECT_EQ(Step(100).first, 500);
  EXPECT_EQ(Step(100).first, 844);
}

TEST_F(ModifierPathTest, EndsOnTheLastPointFromAnyStartIndex) {
  Make(Square().get(), 200, false, false, 2);
  EXPECT_EQ(Step(100), Position(100, 100));
  EXPECT_EQ(Step(100), Position(0, 0));  // half way round: two sides
  EXPECT_EQ(Step(16), Position(0, 0));
  EXPECT_TRUE(modifier->IsFinished());

  Make(MakePath({{0, 0}, {100, 0}, {100, 40}}).get(), 100, false, false, 1);
  Step(100);
  EXPECT_EQ(Step(16), Position(100, 40));
  EXPECT_TRUE(modifier->IsFinished());
}

// From a later index an open path is walked to its end only: the length counted is the
// rest of the path, and the walk never turns back towards the first point.
TEST_F(ModifierPathTest, OpenPathFromLaterIndexNeverRunsBack) {
  Ref<PointPath> line = MakePath({{0, 0}, {100, 0}, {200, 0}, {200, 100}});
  Make(line.get(), 200, false, false, 1);
  EXPECT_DOUBLE_EQ(modifier->GetTotalLength(), 200.0);
  std::vector<Position> seen;
  while (!modifier->IsFinished()) seen.push_back(Step(25));
  const std::vector<Position> expected = {{100, 0},  {125, 0},  {150, 0},  {175, 0},  {200, 0},
                                          {200, 25}, {200, 50}, {200, 75}, {200, 100}};
  EXPECT_EQ(seen, expected);
  // A path shortened under the modifier: the walk stops at the end instead of going on
  // to point 0.
  Make(line.get(), 300);
  line->SetPoint(3, 200, 10);
  for (int i = 0; i < 30; ++i) {
    const Position at = Step(10);
    EXPECT_GE(at.first, 0);
    if (i > 20) {
      EXPECT_EQ(at, Position(200, 10)) << i;
    }
  }
}

TEST_F(ModifierPathTest, LoopingStartsOver) {
  Make(Square().get(), 400, true);
  Step(300);
  EXPECT_EQ(Step(100), Position(0, 100));
  EXPECT_EQ(modifier->GetElapsed(), 0);    // reached the duration: over again
  EXPECT_EQ(Step(100), Position(0, 100));  // found 0 elapsed: stays
  EXPECT_EQ(Step(100), Position(100, 0));
  for (int i = 0; i < 50; ++i) Step(70);
  EXPECT_FALSE(modifier->IsFinished());
}

TEST_F(ModifierPathTest, ZeroDurationSnapsAndFinishes) {
  node->SetPosition(7, 7);
  Make(Square().get(), 0, true, false, 1);
  EXPECT_EQ(Step(16), Position(0, 0));
  EXPECT_TRUE(modifier->IsFinished());
}

TEST_F(ModifierPathTest, OnlyTheAxesThatMove) {
  node->SetPosition(-5, -5);
  Make(MakePath({{0, 0}, {100, 50}}).get(), 100);
  modifier->SetMoveY(false);
  Step(50);
  EXPECT_EQ(Step(50), Position(50, -5));
  Step(16);
  EXPECT_EQ(Step(16), Position(100, -5));
}

TEST_F(ModifierPathTest, ShortPathsAndBadIndicesStayInRange) {
  node->SetPosition(9, 9);
  Make(MakePath({}).get(), 100);
  EXPECT_EQ(Step(16), Position(9, 9));
  EXPECT_TRUE(modifier->IsFinished());

  Make(nullptr, 100);
  EXPECT_EQ(Step(16), Position(9, 9));
  EXPECT_TRUE(modifier->IsFinished());

  Make(MakePath({{30, 40}}).get(), 50);
  EXPECT_EQ(modifier->GetStartX(), 30);
  EXPECT_EQ(Step(50), Position(30, 40));
  EXPECT_EQ(Step(16), Position(30, 40));
  EXPECT_TRUE(modifier->IsFinished());

  Ref<PointPath> line = MakePath({{0, 0}, {10, 0}, {20, 0}});
  Make(line.get(), 100, false, false, 99);  // taken as the last point
  EXPECT_EQ(modifier->GetStartX(), 20);
  EXPECT_EQ(Step(50), Position(20, 0));
  EXPECT_EQ(Step(50), Position(20, 0));
  Make(line.get(), 100, false, false, -4);  // taken as the first point
  EXPECT_EQ(Step(50), Position(0, 0));
  EXPECT_EQ(Step(50), Position(10, 0));
}

TEST_F(ModifierPathTest, PathCutShortUnderTheModifier) {
  Ref<PointPath> line = MakePath({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  Make(line.get(), 300);
  Step(200);
  EXPECT_EQ(Step(16), Position(20, 0));
  line->Resize(2);
  EXPECT_EQ(Step(16), Position(10, 0));
  EXPECT_TRUE(modifier->IsFinished());
}

TEST_F(ModifierPathTest, RunsInANodeQueue) {
  auto* path = new ModifierPath(Square().get(), 100, false, false, 0);
  path->SetOptions(Modifier::kBlocking);
  node->AddModifier(path, true);
  int frames = 0;
  while (node->ModifierCount() > 0 && frames < 20) {
    node->RunModifiers(40);
    ++frames;
  }
  EXPECT_EQ(frames, 4);  // found 0, 40 and 80 ms, then the snap
  EXPECT_EQ(node->GetX(), 0);
  EXPECT_EQ(node->GetY(), 0);
}
