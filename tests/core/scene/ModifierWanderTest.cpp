#include "core/scene/ModifierWander.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/crypto/Random.h"
#include "core/object/Ref.h"
#include "core/scene/GameNode.h"

namespace {

constexpr uint32_t kSeed = 20240611;

// The shared generator with a fixed seed, and a twin that predicts its draws.
class ModifierWanderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::CreateGlobal()->SetSeed(kSeed, 0);
    node->SetPosition(100, 50);
  }
  void TearDown() override { Random::ReleaseGlobal(); }

  ModifierWander* Make(int32_t rangeX, int32_t rangeY, int32_t period, int32_t remaining) {
    auto* wander = new ModifierWander(rangeX, rangeY, period, remaining);
    held = wander;
    wander->SetTarget(node.get());
    return wander;
  }
  // The next goal as the twin predicts it.
  std::pair<int32_t, int32_t> PredictGoal(int32_t range, int32_t centreX, int32_t centreY) {
    const uint32_t dx = static_cast<uint32_t>(twin.NextInt());
    const uint32_t dy = static_cast<uint32_t>(twin.NextInt());
    return {centreX + static_cast<int32_t>(dx % range) - range / 2,
            centreY + static_cast<int32_t>(dy % range) - range / 2};
  }
  std::pair<int32_t, int32_t> At() const { return {node->GetX(), node->GetY()}; }

  Random twin{kSeed, 0};
  Ref<GameNode> node{new GameNode};
  Ref<ModifierWander> held;
};

}  // namespace

TEST_F(ModifierWanderTest, LegsRunFromWhereTheTargetIsToTheNextGoal) {
  ModifierWander* wander = Make(10, 10, 20, 100);
  EXPECT_EQ(wander->GetCentreX(), 100);
  EXPECT_EQ(wander->GetCentreY(), 50);
  auto goal = PredictGoal(10, 100, 50);
  EXPECT_EQ(std::make_pair(wander->GetGoalX(), wander->GetGoalY()), goal);

  wander->Update(20);  // a whole period: on the goal, and the next one is picked
  EXPECT_EQ(At(), goal);
  const auto from = goal;
  goal = PredictGoal(10, 100, 50);
  EXPECT_EQ(std::make_pair(wander->GetGoalX(), wander->GetGoalY()), goal);

  wander->Update(5);  // a quarter of the way
  const float dx = (goal.first - from.first) * 0.25f, dy = (goal.second - from.second) * 0.25f;
  EXPECT_EQ(node->GetX(), static_cast<int32_t>(std::lrint(from.first + dx)));
  EXPECT_EQ(node->GetY(), static_cast<int32_t>(std::lrint(from.second + dy)));
  EXPECT_EQ(wander->GetRemaining(), 75);

  for (int i = 0; i < 5; ++i) wander->Update(15);  // 75 ms: time is up, not yet finished
  EXPECT_EQ(wander->GetRemaining(), 0);
  EXPECT_FALSE(wander->IsFinished());
  wander->Update(15);
  EXPECT_TRUE(wander->IsFinished());
  EXPECT_EQ(At(), std::make_pair(100, 50));  // back on the centre
}

TEST_F(ModifierWanderTest, GoalsStayInsideTheRange) {
  ModifierWander* wander = Make(10, 7, 0, -1);
  for (int i = 0; i < 2000; ++i) {
    wander->Update(16);
    ASSERT_GE(node->GetX(), 95);
    ASSERT_LE(node->GetX(), 104);
    ASSERT_GE(node->GetY(), 47);  // 50 - 7 / 2 (halved toward zero)
    ASSERT_LE(node->GetY(), 53);
  }
  EXPECT_FALSE(wander->IsFinished());  // negative: endless
}

TEST_F(ModifierWanderTest, NoTimeLeftReturnsToTheCentreAtOnce) {
  ModifierWander* wander = Make(10, 10, 20, 0);
  node->SetPosition(3, 4);
  wander->Update(16);
  EXPECT_TRUE(wander->IsFinished());
  EXPECT_EQ(At(), std::make_pair(100, 50));
}

// No modulo by zero and no 0/0: a range of 0 keeps the centre, a period of 0 jumps to
// each goal.
TEST_F(ModifierWanderTest, DegenerateRangesAndPeriods) {
  for (int32_t range : {0, -4}) {
    ModifierWander* wander = Make(range, range, 20, -1);
    for (int i = 0; i < 10; ++i) wander->Update(7);
    EXPECT_EQ(At(), std::make_pair(100, 50)) << range;
  }
  Random::Global()->SetSeed(kSeed, 0);
  twin.SetSeed(kSeed, 0);
  ModifierWander* wander = Make(0, 10, 0, -1);
  auto goal = PredictGoal(10, 100, 50);
  wander->Update(0);
  EXPECT_EQ(At(), std::make_pair(100, goal.second));
  goal = PredictGoal(10, 100, 50);
  EXPECT_EQ(wander->GetGoalY(), goal.second);
}

TEST_F(ModifierWanderTest, WithoutGeneratorOrTarget) {
  Random::ReleaseGlobal();
  ModifierWander* wander = Make(10, 10, 20, 30);
  for (int i = 0; i < 3; ++i) wander->Update(20);
  EXPECT_EQ(At(), std::make_pair(100, 50));

  Ref<ModifierWander> alone(new ModifierWander(10, 10, 20, 30));
  for (int i = 0; i < 4; ++i) alone->Update(20);
  EXPECT_TRUE(alone->IsFinished());
}

TEST_F(ModifierWanderTest, OnlyTheAxesThatMove) {
  ModifierWander* wander = Make(100, 100, 10, 20);
  wander->SetMoveX(false);
  node->SetX(-1);
  for (int i = 0; i < 4; ++i) wander->Update(10);
  EXPECT_TRUE(wander->IsFinished());
  EXPECT_EQ(node->GetX(), -1);
  EXPECT_EQ(node->GetY(), 50);
}

TEST_F(ModifierWanderTest, CentreTakenWhenAddedToANode) {
  node->SetPosition(40, 40);
  auto* wander = new ModifierWander(6, 6, 20, -1);
  node->AddModifier(wander, true);
  EXPECT_EQ(wander->GetCentreX(), 40);
  EXPECT_GE(wander->GetGoalX(), 37);
  EXPECT_LE(wander->GetGoalX(), 42);
}
