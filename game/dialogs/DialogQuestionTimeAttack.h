#pragma once
// The question box of time-attack games and the base of the bonus round: the question
// has a time limit by difficulty, shown by a bar that shrinks from the right, blinks
// and ticks in its last 40 %, and a right answer scores by the share of the time left
// times the chain of right answers. Game thread only.

#include <cstdint>

#include "game/dialogs/DialogQuestion.h"

class DialogQuestionTimeAttack : public DialogQuestion {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr const char* kRunningOutSound = "SOUND_QUESTION_RUNNINGOUT";
  // The share of the time left from which the bar blinks and the clock ticks.
  static constexpr double kRunningOutShare = 0.4;
  static constexpr int32_t kTickInterval = 1000;

  // Reads the difficulty of the running game's rules; without a game, or for a
  // difficulty other than hard, the normal limit.
  explicit DialogQuestionTimeAttack(PropertyNode* node);
  ~DialogQuestionTimeAttack() override;

  // Factory creator registered as "DialogQuestionTimeAttack".
  static Object* Create(PropertyNode* node);

  void OnShow() override;
  void Update(int32_t elapsed) override;
  void Evaluate(int32_t result) override;
  // The bar shows the share of the time still left, cut off from the right.
  void UpdateTimeBar();

  // The limit of a difficulty: hard (1) or normal (anything else).
  static int32_t TimeLimitFor(int32_t difficulty);

  int32_t GetRunningOutCounter() const { return runningOut_; }
  void SetRunningOutCounter(int32_t ms) { runningOut_ = ms; }

 private:
  int32_t runningOut_ = kTickInterval;
};
