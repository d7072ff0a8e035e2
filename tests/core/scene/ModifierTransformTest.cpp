// The scale and angle tweens on a small transformable node that records what it is given.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"
#include "core/scene/ModifierAngleTween.h"
#include "core/scene/ModifierFloatTween.h"
#include "core/scene/TransformableNode.h"

namespace {

class TurnableNode : public TransformableNode {
 public:
  void SetRotation(float radians) override { rotations.push_back(radians); }
  void SetScale(float factor) override { scales.push_back(factor); }

  std::vector<float> rotations;
  std::vector<float> scales;
};

constexpr float kPi = 3.14159265f;

class TransformTest : public ::testing::Test {
 protected:
  template <class M>
  M* Use(M* modifier, GameNode* target = nullptr) {
    modifier->SetTarget(target != nullptr ? target : node.get());
    held = modifier;
    return modifier;
  }
  void Run(int32_t ms, int times) {
    for (int i = 0; i < times; ++i) held->Update(ms);
  }

  Ref<TurnableNode> node{new TurnableNode};
  Ref<Modifier> held;
};

}  // namespace

TEST_F(TransformTest, TheNodeKindIsAGameNode) {
  EXPECT_TRUE(IsKindOf<GameNode>(node.get()));
  EXPECT_TRUE(IsKindOf<TransformableNode>(node.get()));
  Ref<GameNode> plain(new GameNode);
  EXPECT_FALSE(IsKindOf<TransformableNode>(plain.get()));
}

TEST_F(TransformTest, ScaleTweenEndsInTheUpdateThatFindsItsDuration) {
  Use(new ModifierFloatTween(100, 1.0f, 2.0f));
  Run(25, 4);
  EXPECT_EQ(node->scales, (std::vector<float>{1.0f, 1.25f, 1.5f, 1.75f}));
  EXPECT_FALSE(held->IsFinished());
  Run(25, 1);
  EXPECT_EQ(node->scales.back(), 2.0f);
  EXPECT_TRUE(held->IsFinished());
}

TEST_F(TransformTest, ScaleTweenSmoothAndInstant) {
  auto* tween = Use(new ModifierFloatTween(100, 0.0f, 1.0f));
  tween->SetSmooth(true);
  Run(25, 3);
  EXPECT_EQ(node->scales, (std::vector<float>{0.0f, 0.15625f, 0.5f}));

  for (int32_t duration : {0, -10}) {
    node->scales.clear();
    Use(new ModifierFloatTween(duration, 1.0f, 1.3f));
    Run(16, 1);
    EXPECT_EQ(node->scales, std::vector<float>{1.3f}) << duration;
    EXPECT_TRUE(held->IsFinished()) << duration;
  }
}

TEST_F(TransformTest, AngleTweenSetsItsEndInTheUpdateAfterReachingIt) {
  auto* tween = Use(new ModifierAngleTween(0.0f, 1.0f, 100));
  EXPECT_EQ(tween->GetCurrentAngle(), 0.0f);
  Run(50, 2);
  EXPECT_EQ(node->rotations, (std::vector<float>{0.0f, 0.5f}));
  EXPECT_TRUE(tween->IsDone());
  EXPECT_FALSE(held->IsFinished());
  Run(50, 1);
  EXPECT_EQ(node->rotations.back(), 1.0f);
  EXPECT_TRUE(held->IsFinished());

  node->rotations.clear();
  tween = Use(new ModifierAngleTween(1.0f, 3.0f, 100));
  tween->SetSmooth(true);
  Run(25, 2);
  EXPECT_EQ(node->rotations, (std::vector<float>{1.0f, 1.3125f}));
}

// A duration of 0 would divide 0 by 0; the end angle is set instead.
TEST_F(TransformTest, AngleTweenWithoutDurationEndsAtOnce) {
  for (bool turning : {false, true}) {
    for (int32_t duration : {0, -5}) {
      node->rotations.clear();
      auto* tween = Use(new ModifierAngleTween(0.5f, 2.0f, duration));
      tween->SetTurning(turning);
      Run(16, 1);
      ASSERT_EQ(node->rotations.size(), 1u);
      EXPECT_EQ(node->rotations[0], 2.0f) << duration;
      EXPECT_TRUE(held->IsFinished());
    }
  }
}

TEST_F(TransformTest, TurningSpinsForEverWithoutOverflow) {
  auto* tween = Use(new ModifierAngleTween(0.25f, 0.0f, 1000));
  tween->SetTurning(true);
  Run(250, 5);
  const float quarter = 6.2831855f / 4;
  const float expected[] = {0.25f, quarter + 0.25f, 2 * quarter + 0.25f, 3 * quarter + 0.25f,
                            0.25f};
  ASSERT_EQ(node->rotations.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(node->rotations[i], expected[i], 1e-5) << i;
  // Frames long enough to pass 2^31 ms within a few updates.
  Run(2'000'000'000, 4);
  Run(1'000'000'007, 3);
  EXPECT_FALSE(held->IsFinished());
  EXPECT_GE(tween->GetElapsed(), 0);
  EXPECT_LT(tween->GetElapsed(), 1000);
  for (float angle : node->rotations) {
    EXPECT_TRUE(std::isfinite(angle));
    EXPECT_LT(angle, 2 * kPi + 0.25f + 1e-4f);
  }
}

TEST_F(TransformTest, WrongTargetFinishesUntouched) {
  Ref<GameNode> plain(new GameNode);
  plain->SetPosition(3, 4);
  for (GameNode* target : {plain.get(), static_cast<GameNode*>(nullptr)}) {
    Ref<Modifier> tweens[] = {new ModifierFloatTween(100, 1, 2), new ModifierAngleTween(0, 1, 100)};
    for (Ref<Modifier>& tween : tweens) {
      tween->SetTarget(target);
      tween->Update(16);
      EXPECT_TRUE(tween->IsFinished());
    }
  }
  EXPECT_EQ(plain->GetX(), 3);
  // In a queue, the wrong target just loses the tween.
  plain->AddModifier(new ModifierFloatTween(100, 1, 2), true);
  plain->RunModifiers(16);
  EXPECT_EQ(plain->ModifierCount(), 0);
}

TEST_F(TransformTest, RunsInANodeQueue) {
  auto* grow = new ModifierFloatTween(40, 1.0f, 1.3f);
  grow->SetOptions(Modifier::kBlocking);
  node->AddModifier(grow, true);
  node->AddModifier(new ModifierAngleTween(0.0f, 1.0f, 20), true);
  int frames = 0;
  while (node->ModifierCount() > 0 && frames < 10) {
    node->RunModifiers(20);
    ++frames;
  }
  // The scale ends in the third frame, in which the turn already starts; it ends a frame
  // later.
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(node->scales, (std::vector<float>{1.0f, 1.15f, 1.3f}));
  EXPECT_EQ(node->rotations, (std::vector<float>{0.0f, 1.0f}));
}
