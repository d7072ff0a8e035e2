#pragma once
// Jitters its target round the position it had when it became the target: each leg moves
// it linearly to a random point near that centre over one period, then picks the next.
// When its time is up it puts the target back on the centre.

#include <cstdint>

#include "core/scene/ModifierTween.h"

class ModifierWander : public ModifierTween {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Goals lie in [centre - range / 2, centre - range / 2 + range - 1] on each axis; a
  // range of 0 or less keeps that axis on the centre. A negative remaining time wanders
  // for ever; 0 returns to the centre at the first update.
  ModifierWander(int32_t rangeX, int32_t rangeY, int32_t period, int32_t remaining);
  ~ModifierWander() override;

  void Update(int32_t elapsed) override;
  // Takes the node's present position as centre and start, and picks the first goal.
  void SetTarget(GameNode* node) override;

  int32_t GetCentreX() const { return centreX_; }
  int32_t GetCentreY() const { return centreY_; }
  int32_t GetGoalX() const { return goalX_; }
  int32_t GetGoalY() const { return goalY_; }
  int32_t GetRemaining() const { return remaining_; }

 private:
  // Draws from the shared generator, x first. Without a generator the goal is the centre.
  void PickGoal();
  static int32_t GoalOn(int32_t centre, int32_t range, uint32_t draw);

  int32_t centreX_ = 0;
  int32_t centreY_ = 0;
  int32_t goalX_ = 0;
  int32_t goalY_ = 0;
  int32_t rangeX_;
  int32_t rangeY_;
  int32_t phase_ = 0;
  int32_t period_;
  int32_t remaining_;
};
