#include "ui/ModifierPulse.h"

#include <algorithm>

#include "core/scene/PixelRounding.h"
#include "ui/Sprite.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierPulse, Modifier)

ModifierPulse::ModifierPulse(int32_t valueA, int32_t valueB, int32_t fadeUp, int32_t fadeDown,
                             int32_t holdB, int32_t holdA, int32_t cycles)
    : valueA_(valueA),
      value_(valueA),
      valueB_(valueB),
      fadeUp_(fadeUp),
      fadeDown_(fadeDown),
      holdB_(holdB),
      holdA_(holdA),
      cycles_(cycles) {}

ModifierPulse::~ModifierPulse() = default;

void ModifierPulse::AddTarget(Sprite* sprite) {
  if (sprite != nullptr) targets_.emplace_back(sprite);
}

uint32_t ModifierPulse::PhaseLength(int32_t phase) const {
  const int32_t lengths[] = {holdA_, fadeUp_, holdB_, fadeDown_};
  return static_cast<uint32_t>(std::max(0, lengths[phase]));
}

void ModifierPulse::AdvancePhases() {
  // With every phase 0 ms long no time is ever used up: one round per update at most.
  int zeroLengthSteps = 0;
  while (elapsed_ >= phaseDuration_ && zeroLengthSteps < 4) {
    zeroLengthSteps = phaseDuration_ == 0 ? zeroLengthSteps + 1 : 0;
    elapsed_ -= phaseDuration_;
    phase_ = (phase_ + 1) % 4;
    phaseDuration_ = PhaseLength(phase_);
    if (phase_ == 0) ++cycleCount_;
    if (cycles_ > 0 && cycleCount_ >= cycles_) return;
  }
}

int32_t ModifierPulse::PhaseValue() const {
  // In floating point: B - A may be negative while the elapsed time is unsigned.
  const double share = phaseDuration_ == 0 ? 1.0 : static_cast<double>(elapsed_) / phaseDuration_;
  const double a = valueA_;
  const double b = valueB_;
  switch (phase_) {
    case 1:
      return TruncateToPixel(a + (b - a) * share);
    case 2:
      return valueB_;
    case 3:
      return TruncateToPixel(b + (a - b) * share);
    default:
      return valueA_;
  }
}

void ModifierPulse::Apply() {
  if (targets_.empty()) {
    if (Sprite* sprite = ObjectCast<Sprite>(GetTarget())) sprite->SetAlpha(value_);
    return;
  }
  const std::vector<Ref<Sprite>> targets = targets_;
  for (const Ref<Sprite>& sprite : targets) sprite->SetAlpha(value_);
}

void ModifierPulse::Update(int32_t elapsed) {
  AdvancePhases();
  if (cycles_ > 0 && cycleCount_ >= cycles_) {
    value_ = valueA_;
    Finish();
  } else {
    value_ = PhaseValue();
  }
  Apply();
  const uint64_t sum = uint64_t{elapsed_} + static_cast<uint32_t>(std::max(0, elapsed));
  elapsed_ = static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}
