#include "tests/core/scene/Probes.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ProbeNode, GameNode)
ORBQUIZ_DEFINE_CLASS_RECORD(ProbeModifier, Modifier)

ProbeNode::~ProbeNode() {
  if (log_) log_->push_back("~" + GetName());
  if (onDestroy) onDestroy();
}

void ProbeNode::Update(int32_t) {
  ++updates;
  if (onUpdate) onUpdate();
}

ProbeModifier::~ProbeModifier() {
  if (log_) log_->push_back("~" + GetName());
  if (onDestroy) onDestroy();
}

void ProbeModifier::Update(int32_t elapsed) {
  ++updates;
  elapsedTotal += elapsed;
  if (log_) log_->push_back(GetName());
  if (onUpdate) onUpdate();
  if (finishAt_ >= 0 && updates >= finishAt_) Finish();
}
