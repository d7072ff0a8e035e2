#pragma once
// Pulses an alpha value between A and B in four phases (hold A, fade up to B, hold B,
// fade down to A) for a number of cycles, or forever for 0 or less. The value goes to
// the target sprite or, when the list holds any, to the listed sprites instead; the
// list keeps its sprites alive.

#include <cstdint>
#include <vector>

#include "core/object/Ref.h"
#include "core/scene/Modifier.h"

class Sprite;

class ModifierPulse : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  ModifierPulse(int32_t valueA, int32_t valueB, int32_t fadeUp, int32_t fadeDown, int32_t holdB,
                int32_t holdA, int32_t cycles);
  ~ModifierPulse() override;

  void Update(int32_t elapsed) override;

  void AddTarget(Sprite* sprite);
  int32_t GetValue() const { return value_; }
  int32_t GetPhase() const { return phase_; }
  int32_t GetCycleCount() const { return cycleCount_; }

 private:
  // Moves on through the phases the elapsed time has passed.
  void AdvancePhases();
  uint32_t PhaseLength(int32_t phase) const;
  int32_t PhaseValue() const;
  void Apply();

  uint32_t elapsed_ = 0;
  uint32_t phaseDuration_ = 0;
  int32_t phase_ = 0;
  int32_t valueA_;
  int32_t value_;
  int32_t valueB_;
  int32_t fadeUp_;
  int32_t fadeDown_;
  int32_t holdB_;
  int32_t holdA_;
  int32_t cycleCount_ = 0;
  int32_t cycles_;
  std::vector<Ref<Sprite>> targets_;
};
