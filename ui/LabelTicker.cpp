#include "ui/LabelTicker.h"

#include <algorithm>
#include <cmath>

#include "core/properties/FormatThousands.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "platform/sound/SoundSample.h"
#include "ui/DestroyUnheld.h"
#include "ui/Label.h"

ORBQUIZ_DEFINE_CLASS_RECORD(LabelTicker, GameNode)

namespace {

constexpr const char* kTypeNames[] = {"value", "tenfold", "relative", "time"};

// The number cut toward zero, kept inside the range a label can show.
int64_t WholePart(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18));
}

}  // namespace

LabelTicker::LabelTicker(PropertyNode* node) : GameNode(node) {
  ReadProperties(node != nullptr ? node : DUMMY_NODE);
}

LabelTicker::~LabelTicker() = default;

Object* LabelTicker::Create(PropertyNode* node) { return new LabelTicker(node); }

void LabelTicker::ReadProperties(PropertyNode* node) {
  if (node->HasChild("label")) {
    Object* made = ObjectFactory::Instance()->Create(node->GetNode("label"));
    if (auto* label = ObjectCast<Label>(made)) {
      label_ = label;
      AddChild(label);
    } else {
      DestroyUnheld(made);
    }
  }
  const int type = node->GetEnum("type", kTypeNames, 4);
  if (type >= 0) type_ = type;
  soundSection_ = node->GetString("soundsection", "");
  sound_ = node->GetString("sound", "");
  dot_ = node->GetBool("dot", true);
  step_ = node->GetInt("add", 1);
  timer_ = node->GetInt("update", 0);
  interval_ = node->GetInt("interval", 0);
  value_ = node->GetDouble("value", 0.0);
  target_ = node->GetDouble("target", 0.0);
  param_ = node->GetInt("param", 1);
  // "update" is read but has no effect.
  timer_ = 0;
}

void LabelTicker::SetLabel(Label* label) {
  if (label == label_.get()) return;
  if (label_ && label_->GetParent() == this) label_->SetFinished(true);
  label_ = label;
  refreshPending_ = true;
}

void LabelTicker::ComputeTimeStep() {
  if (type_ != kTime) return;
  const double distance = std::fabs(target_ - value_);
  // Without a duration the count arrives in one step.
  step_ = param_ > 0 ? distance * std::max(interval_, 1) / param_ : distance;
}

void LabelTicker::SetTarget(int32_t target) {
  if (target == target_) return;
  target_ = target;
  timer_ = 0;
  ComputeTimeStep();
}

void LabelTicker::SetValue(int32_t value) {
  SetTarget(value);
  if (value != value_) {
    value_ = value;
    refreshPending_ = true;
    timer_ = 0;
    ComputeTimeStep();
  }
  RebuildText();
}

void LabelTicker::Update(int32_t elapsed) {
  if (IsSuspended()) return;
  const double diff = target_ - value_;
  timer_ += elapsed;
  if (diff == 0 && !refreshPending_) return;
  const bool moving = diff != 0;
  if (type_ == kRelative) {
    // More than the whole distance in one update would overshoot and swing.
    value_ += std::min(1.0, elapsed * param_ / 1000.0) * diff;
  }
  if (interval_ > 0) {
    if (timer_ < interval_) return;
    while (timer_ >= interval_) {
      timer_ -= interval_;
      Step(diff);
    }
  } else {
    // Without an interval every update is one step.
    timer_ = 0;
    Step(diff);
  }
  if ((moving || refreshPending_) && label_) RebuildText();
  if (!moving) return;
  PlayTick();
  if (WholePart(value_) == WholePart(target_)) finished.Invoke(this);
}

void LabelTicker::Step(double diff) {
  const bool down = diff < 0;
  if (type_ != kRelative) value_ += down ? -StepSize(diff) : StepSize(diff);
  const double newDiff = target_ - value_;
  if (std::fabs(newDiff) < 1 || (newDiff < 0) != down) value_ = target_;
}

double LabelTicker::StepSize(double diff) const {
  if (type_ != kTenfold) return step_;
  for (double power : {100000.0, 10000.0, 1000.0, 100.0, 10.0}) {
    if (power * param_ <= std::fabs(diff)) return power;
  }
  return 1.0;
}

void LabelTicker::RebuildText() {
  refreshPending_ = false;
  if (!label_) return;
  const int64_t number = WholePart(value_);
  const WString digits = dot_ ? FormatThousands(number, "TEXT_DECIMAL_SEPARATOR")
                              : StringToWString(std::to_string(number));
  label_->SetText(prefix + digits + suffix);
}

void LabelTicker::PlayTick() const {
  if (sound_.empty()) return;
  // Looked up at play time: the sounds may load after the ticker is built.
  if (auto* sample = ObjectCast<SoundSample>(ResourceManager::GetResource(soundSection_, sound_))) {
    sample->Play(255, 128, false);
  }
}
