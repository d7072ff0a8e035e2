#include <gtest/gtest.h>

#include <vector>

#include "core/scene/Easing.h"
#include "tests/ui/UiFixtures.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierCallback.h"
#include "ui/ModifierInterpolate.h"
#include "ui/ModifierMove.h"
#include "ui/ModifierMoveInt.h"
#include "ui/ModifierPulse.h"
#include "ui/ModifierVisibility.h"
#include "ui/Sprite.h"

namespace {

// Runs the modifier on its own every `step` ms until it finishes (at most `limit`
// updates) and answers what `read` gives after each update.
template <class Read>
std::vector<int32_t> RunUntilFinished(Modifier* modifier, int32_t step, Read read,
                                      int limit = 100) {
  std::vector<int32_t> seen;
  for (int i = 0; i < limit && !modifier->IsFinished(); ++i) {
    modifier->Update(step);
    seen.push_back(read());
  }
  return seen;
}

Ref<Sprite> MakeSprite(int32_t width = 40, int32_t height = 20) {
  return Ref<Sprite>(new Sprite(100, 50, width, height));
}

}  // namespace

TEST(ModifierAlpha, FadesInTenthsAndEndsOnTheEleventhUpdate) {
  Ref<Sprite> sprite = MakeSprite();
  Ref<ModifierAlpha> fade(new ModifierAlpha(0, 255, 1000));
  fade->SetTarget(sprite.get());
  const std::vector<int32_t> seen =
      RunUntilFinished(fade.get(), 100, [&] { return sprite->GetAlpha(); });
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255}));
}

TEST(ModifierAlpha, ZeroDurationAppliesTheEndAtOnce) {
  Ref<Sprite> sprite = MakeSprite();
  Ref<ModifierAlpha> fade(new ModifierAlpha(255, 0, 0));
  fade->SetTarget(sprite.get());
  EXPECT_EQ(RunUntilFinished(fade.get(), 16, [&] { return sprite->GetAlpha(); }),
            std::vector<int32_t>{0});
}

TEST(ModifierMoveInt, MovesInTruncatedStepsThenLandsExactly) {
  Ref<Sprite> sprite = MakeSprite();
  Ref<ModifierMoveInt> move(new ModifierMoveInt(0, 0, 10, -5, 40));
  move->SetTarget(sprite.get());
  std::vector<int32_t> xs, ys;
  RunUntilFinished(move.get(), 15, [&] {
    xs.push_back(sprite->GetX());
    ys.push_back(sprite->GetY());
    return 0;
  });
  // Elapsed 0, 15 and 30; the third update reaches 40 and sets done, so the fourth
  // places the end point.
  EXPECT_EQ(xs, (std::vector<int32_t>{0, 3, 7, 10}));
  EXPECT_EQ(ys, (std::vector<int32_t>{0, -1, -3, -5}));
  EXPECT_TRUE(IsKindOf<ModifierTween>(move.get()));
}

TEST(ModifierMoveInt, ZeroDurationJumpsToTheEndAtTheFirstUpdate) {
  Ref<Sprite> sprite = MakeSprite();
  Ref<ModifierMoveInt> move(new ModifierMoveInt(100, 50, 7, 8, 0, &EaseSmoothstep));
  move->SetTarget(sprite.get());
  move->SetMoveY(false);
  move->Update(16);
  EXPECT_TRUE(move->IsFinished());
  EXPECT_EQ(sprite->GetX(), 7);
  EXPECT_EQ(sprite->GetY(), 50);
}

TEST(ModifierMove, EndingAtTheSpritesSizeRemovesTheCrop) {
  Ref<Sprite> sprite = MakeSprite();
  sprite->SetAnchor(Sprite::kCenter);
  Ref<ModifierMove> flip(new ModifierMove(0, 20, 40, 20, 20));
  flip->SetTarget(sprite.get());
  flip->SetChangeHeight(false);
  std::vector<int32_t> widths;
  RunUntilFinished(flip.get(), 10, [&] {
    widths.push_back(sprite->GetCropRect() ? sprite->GetCropRect()->width : -1);
    return 0;
  });
  EXPECT_EQ(widths, (std::vector<int32_t>{0, 20, -1}));

  Ref<ModifierMove> squeeze(new ModifierMove(40, 20, 10, 20, 0));
  squeeze->SetTarget(sprite.get());
  squeeze->Update(10);
  EXPECT_TRUE(squeeze->IsFinished());
  ASSERT_TRUE(sprite->GetCropRect().has_value());
  EXPECT_EQ(*sprite->GetCropRect(), (Rect{95, 40, 10, 20}));
}

TEST(ModifierInterpolate, TurnsAlongASmoothstepAndEndsExactly) {
  Ref<Sprite> sprite = MakeSprite();
  Ref<ModifierInterpolate> turn(new ModifierInterpolate(0.0f, 2.0f, 1.0f, 3.0f, 100));
  turn->SetTarget(sprite.get());
  turn->SetSmoothstep(true);
  std::vector<float> rotations, scales;
  RunUntilFinished(turn.get(), 25, [&] {
    rotations.push_back(sprite->GetRotation());
    scales.push_back(sprite->GetScale());
    return 0;
  });
  ASSERT_EQ(rotations.size(), 5u);
  // smoothstep(0, 1, t) at t = 0, 0.25, 0.5 and 0.75, then the end values.
  const float expected[] = {0.0f, 0.15625f, 0.5f, 0.84375f, 1.0f};
  for (size_t i = 0; i < rotations.size(); ++i) {
    EXPECT_FLOAT_EQ(rotations[i], 2.0f * expected[i]) << i;
    EXPECT_FLOAT_EQ(scales[i], 1.0f + 2.0f * expected[i]) << i;
  }
}

TEST(ModifierInterpolate, ZeroDurationAndScaleOffStillEndWithTheEndScale) {
  Ref<Sprite> sprite = MakeSprite();
  Ref<ModifierInterpolate> turn(new ModifierInterpolate(0.0f, 1.0f, 1.0f, 2.0f, 0));
  turn->SetTarget(sprite.get());
  turn->SetApplyScale(false);
  turn->Update(10);
  EXPECT_TRUE(turn->IsFinished());
  EXPECT_EQ(sprite->GetRotation(), 1.0f);
  EXPECT_EQ(sprite->GetScale(), 2.0f);
}

TEST(ModifierPulse, PulsesThroughThePhasesAndEndsOnA) {
  Ref<Sprite> sprite = MakeSprite();
  // Up 40 ms, down 40 ms, hold B 20 ms, hold A 20 ms; two cycles.
  Ref<ModifierPulse> pulse(new ModifierPulse(255, 128, 40, 40, 20, 20, 2));
  pulse->SetTarget(sprite.get());
  const std::vector<int32_t> seen =
      RunUntilFinished(pulse.get(), 20, [&] { return sprite->GetAlpha(); });
  // B - A is negative: the fade goes down in signed arithmetic.
  EXPECT_EQ(seen,
            (std::vector<int32_t>{255, 191, 128, 128, 191, 255, 255, 191, 128, 128, 191, 255}));
  EXPECT_TRUE(pulse->IsFinished());
  EXPECT_EQ(pulse->GetCycleCount(), 2);
}

TEST(ModifierPulse, AllZeroPhasesNeitherHangNorDivide) {
  Ref<Sprite> sprite = MakeSprite();
  Ref<ModifierPulse> forever(new ModifierPulse(0, 200, 0, 0, 0, 0, 0));
  forever->SetTarget(sprite.get());
  for (int i = 0; i < 5; ++i) forever->Update(16);
  EXPECT_FALSE(forever->IsFinished());
  Ref<ModifierPulse> counted(new ModifierPulse(0, 200, 0, 0, 0, 0, 3));
  counted->SetTarget(sprite.get());
  EXPECT_EQ(RunUntilFinished(counted.get(), 16, [&] { return sprite->GetAlpha(); }).size(), 3u);
  EXPECT_EQ(sprite->GetAlpha(), 0);
}

TEST(ModifierPulse, ListedSpritesTakeTheValueAndOutliveTheirOtherOwners) {
  Ref<Sprite> target = MakeSprite();
  target->SetAlpha(7);
  Ref<ModifierPulse> pulse(new ModifierPulse(10, 20, 100, 100, 0, 0, 0));
  pulse->SetTarget(target.get());
  Sprite* listed = new Sprite(0, 0, 1, 1);
  Ref<Sprite> holder(listed);
  pulse->AddTarget(listed);
  holder = nullptr;
  pulse->Update(50);
  pulse->Update(50);
  EXPECT_EQ(listed->GetAlpha(), 15);
  EXPECT_EQ(target->GetAlpha(), 7);
}

TEST(ModifierVisibility, HidesShowsOrToggles) {
  struct Case {
    int32_t mode;
    bool before, after;
  };
  for (const Case& c : std::vector<Case>{{4, true, false},
                                         {4, false, false},
                                         {5, false, true},
                                         {3, true, false},
                                         {3, false, true}}) {
    Ref<Sprite> sprite = MakeSprite();
    sprite->SetVisible(c.before);
    Ref<ModifierVisibility> visibility(new ModifierVisibility(c.mode));
    visibility->SetTarget(sprite.get());
    visibility->Update(0);
    EXPECT_TRUE(visibility->IsFinished());
    EXPECT_EQ(sprite->IsVisible(), c.after) << c.mode;
  }
}

TEST(ModifierCallback, CallsOnceWithItsDataAndTarget) {
  Ref<Sprite> sprite = MakeSprite();
  struct Seen {
    int calls = 0;
    GameNode* target = nullptr;
  } seen;
  Ref<ModifierCallback> callback(new ModifierCallback(
      [](void* data, GameNode* target) {
        auto* s = static_cast<Seen*>(data);
        ++s->calls;
        s->target = target;
      },
      &seen));
  callback->SetTarget(sprite.get());
  callback->Update(5);
  callback->Update(5);
  EXPECT_TRUE(callback->IsFinished());
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.target, sprite.get());
}
