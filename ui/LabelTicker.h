#pragma once
// A scene node that counts the number shown by its child label toward a target, one
// step per interval, with a tick sound per step, and calls its owner back when the count
// arrives. Scores and counters tick up or down this way. The owner sets the call-back
// and the texts around the number directly.
//
// The four kinds of step: "value" (a fixed step), "tenfold" (the largest power of ten
// that fits the distance), "relative" (a fraction of the distance each second) and
// "time" (equal steps that arrive in about "param" ms).

#include <cstdint>
#include <string>

#include "core/object/Callback.h"
#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/scene/GameNode.h"
#include "core/text/Text.h"

class Label;

class LabelTicker : public GameNode {
  ORBQUIZ_CLASS_RECORD()
 public:
  enum Type : int32_t { kValue = 0, kTenfold = 1, kRelative = 2, kTime = 3 };

  explicit LabelTicker(PropertyNode* node);
  ~LabelTicker() override;

  // Factory creator registered as "LabelTicker".
  static Object* Create(PropertyNode* node);

  void Update(int32_t elapsed) override;
  // Counts from the present value toward `target`.
  void SetTarget(int32_t target);
  // Jumps to `value` and shows it at once.
  void SetValue(int32_t value);

  double GetValue() const { return value_; }
  double GetTarget() const { return target_; }
  Label* GetLabel() const { return label_.get(); }
  // Counts in `label` (counted) from now on; a label the ticker made from its own
  // definition is taken out of the tree, so that it leaves no stray number behind.
  void SetLabel(Label* label);

  // Called with the ticker when the count arrives.
  Callback finished;
  WString prefix;
  WString suffix;

 private:
  void ReadProperties(PropertyNode* node);
  void ComputeTimeStep();
  // One step of the count; diff is the distance at the start of the update.
  void Step(double diff);
  double StepSize(double diff) const;
  void RebuildText();
  void PlayTick() const;

  double value_ = 0.0;
  double target_ = 0.0;
  bool refreshPending_ = true;
  int32_t interval_ = 0;
  int32_t timer_ = 0;
  double step_ = 1.0;
  double param_ = 1.0;
  int32_t type_ = kRelative;
  Ref<Label> label_;
  std::string soundSection_;
  std::string sound_;
  bool dot_ = true;
};
