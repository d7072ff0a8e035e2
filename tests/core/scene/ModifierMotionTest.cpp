// The circle, velocity and ease-move modifiers on a plain node.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"
#include "core/scene/ModifierCircle.h"
#include "core/scene/ModifierEaseMove.h"
#include "core/scene/ModifierVelocity.h"

namespace {

using Position = std::pair<int32_t, int32_t>;

// Holds the modifier under test and its target, and steps it frame by frame.
class MotionTest : public ::testing::Test {
 protected:
  template <class M>
  M* Use(M* modifier) {
    modifier->SetTarget(node.get());
    held = modifier;
    return modifier;
  }
  Position Step(int32_t ms) {
    held->Update(ms);
    return {node->GetX(), node->GetY()};
  }
  std::vector<Position> Steps(int32_t ms, int count) {
    std::vector<Position> seen;
    for (int i = 0; i < count; ++i) seen.push_back(Step(ms));
    return seen;
  }

  Ref<GameNode> node{new GameNode};
  Ref<Modifier> held;
};

}  // namespace

TEST_F(MotionTest, CircleSpiralsInAndFinishesAfterBothDurations) {
  Use(new ModifierCircle(100, 100, 50, 0, 1000, 0.0f, 6.2831855f, 1000));
  // Products truncated toward zero: -12.5 gives -12, and cos(pi/2) * r, a tiny
  // negative number, gives 0.
  const std::vector<Position> expected = {{150, 100}, {100, 137}, {75, 100}, {100, 88}};
  EXPECT_EQ(Steps(250, 4), expected);
  EXPECT_FALSE(held->IsFinished());
  EXPECT_EQ(Step(250), Position(100, 100));
  EXPECT_TRUE(held->IsFinished());
}

TEST_F(MotionTest, CircleHoldsEachValueAfterItsOwnDuration) {
  // Radius at its end at once (duration 0); the angle turns a quarter in 500 ms.
  auto* circle = Use(new ModifierCircle(0, 0, 10, 40, 0, 0.0f, 1.5707964f, 500));
  EXPECT_EQ(circle->RadiusAt(0), 40.0f);
  EXPECT_EQ(Step(500), Position(40, 0));
  EXPECT_EQ(Step(500), Position(0, 40));
  EXPECT_TRUE(held->IsFinished());

  circle = Use(new ModifierCircle(0, 0, 0, 100, 400, 3.0f, 1.0f, 100));
  EXPECT_EQ(circle->AngleAt(50), 2.0f);
  EXPECT_EQ(circle->AngleAt(5000), 1.0f);
  EXPECT_EQ(circle->RadiusAt(100), 25.0f);
  EXPECT_EQ(circle->RadiusAt(5000), 100.0f);
  for (int i = 0; i < 4; ++i) Step(100);
  EXPECT_FALSE(held->IsFinished());  // the radius still ran
  Step(100);
  EXPECT_TRUE(held->IsFinished());

  // Both durations 0: placed on the end circle, finished on the second update.
  Use(new ModifierCircle(5, 5, 0, 3, 0, 0.0f, 0.0f, 0));
  EXPECT_EQ(Step(16), Position(8, 5));
  EXPECT_FALSE(held->IsFinished());
  Step(16);
  EXPECT_TRUE(held->IsFinished());
}

TEST_F(MotionTest, VelocityMovesPerFiftyMilliseconds) {
  auto* flight = Use(new ModifierVelocity(0, 0));
  flight->SetVelocity(10.0f, -4.0f);
  const std::vector<Position> expected = {{10, -4}, {20, -8}, {25, -10}, {30, -12}};
  std::vector<Position> seen = Steps(50, 2);
  for (const Position& at : Steps(25, 2)) seen.push_back(at);
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(held->IsFinished());
}

TEST_F(MotionTest, VelocityGravityFrictionAndRounding) {
  struct Case {
    float velocity, gravity, friction;
    int32_t frame;
    std::vector<int32_t> xs;
    float finalVelocity;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f, 50, {1, 3, 6}, 3.0f},          // gravity first, then the move
      {1.0f, 0.0f, 100.0f, 20, {0, 0}, 0.0f},           // stops dead, never reverses
      {-10.0f, 0.0f, 2.0f, 50, {-8, -14, -18}, -4.0f},  // friction slows a negative one
      {-1.0f, 0.0f, 100.0f, 20, {0}, 0.0f},
      {2.5f, 0.0f, 0.0f, 50, {2, 5, 8, 10}, 2.5f},  // 2.5 and 7.5: halves to even
  };
  for (const Case& c : cases) {
    node->SetPosition(0, 0);
    auto* flight = Use(new ModifierVelocity(0, 0));
    flight->SetVelocity(c.velocity, 0.0f);
    flight->SetGravity(c.gravity, 0.0f);
    flight->SetFriction(c.friction, 0.0f);
    std::vector<int32_t> xs;
    for (size_t i = 0; i < c.xs.size(); ++i) xs.push_back(Step(c.frame).first);
    EXPECT_EQ(xs, c.xs) << c.velocity << " " << c.gravity << " " << c.friction;
    EXPECT_EQ(flight->GetVelocityX(), c.finalVelocity) << c.velocity;
  }
}

TEST_F(MotionTest, VelocityDurationAndAxes) {
  auto* flight = Use(new ModifierVelocity(0, 0));
  flight->SetVelocity(1.0f, 1.0f);
  flight->SetDuration(100);
  flight->SetMoveY(false);
  node->SetY(-3);
  EXPECT_EQ(Steps(50, 2), (std::vector<Position>{{1, -3}, {2, -3}}));
  EXPECT_FALSE(held->IsFinished());
  EXPECT_EQ(Step(50), Position(2, -3));  // the duration has passed: no more movement
  EXPECT_TRUE(held->IsFinished());

  flight = Use(new ModifierVelocity(4, 4));
  flight->SetVelocity(1.0f, 1.0f);
  flight->SetDuration(0);
  node->SetPosition(0, 0);
  EXPECT_EQ(Step(50), Position(0, 0));
  EXPECT_TRUE(held->IsFinished());
}

TEST_F(MotionTest, EaseMoveFollowsItsCurve) {
  // The single-precision curve, worked out independently with Python's struct floats.
  EXPECT_NEAR(ModifierEaseMove::Curve(0.0f), 0.00018074158, 1e-10);
  EXPECT_NEAR(ModifierEaseMove::Curve(1.0f), 0.99796070217, 1e-9);
  Use(new ModifierEaseMove(0, 0, 1000, -1000, 100));
  const std::vector<Position> expected = {
      {0, 0}, {658, -658}, {851, -851}, {943, -943}};  // truncated toward zero
  EXPECT_EQ(Steps(25, 4), expected);
  EXPECT_FALSE(held->IsFinished());
  EXPECT_EQ(Step(25), Position(1000, -1000));
  EXPECT_TRUE(held->IsFinished());

  Use(new ModifierEaseMove(10, 10, 17, 17, 100));
  EXPECT_EQ(Step(99), Position(10, 10));
  EXPECT_EQ(Step(99), Position(16, 16));  // found 99 ms: 16.97
  EXPECT_EQ(Step(1), Position(17, 17));
}

TEST_F(MotionTest, EaseMoveWithZeroDurationEndsAtOnce) {
  node->SetPosition(3, 3);
  auto* move = Use(new ModifierEaseMove(0, 0, 250, 175, 0));
  move->SetMoveX(false);
  EXPECT_EQ(Step(16), Position(3, 175));
  EXPECT_TRUE(held->IsFinished());
}

TEST_F(MotionTest, WithoutATargetNothingBreaks) {
  Ref<Modifier> modifiers[] = {new ModifierCircle(0, 0, 1, 2, 10, 0, 1, 10),
                               new ModifierVelocity(0, 0), new ModifierEaseMove(0, 0, 5, 5, 10)};
  for (Ref<Modifier>& modifier : modifiers) {
    for (int i = 0; i < 5; ++i) modifier->Update(16);
  }
  EXPECT_TRUE(modifiers[0]->IsFinished());
  EXPECT_FALSE(modifiers[1]->IsFinished());
  EXPECT_TRUE(modifiers[2]->IsFinished());
}
