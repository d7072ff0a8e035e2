#include "ui/ModifierVisibility.h"

#include "core/scene/GameNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierVisibility, Modifier)

ModifierVisibility::ModifierVisibility(int32_t mode) : mode_(mode) {}

ModifierVisibility::~ModifierVisibility() = default;

void ModifierVisibility::Update(int32_t) {
  Finish();
  GameNode* target = GetTarget();
  if (target == nullptr) return;
  if (mode_ == kHide) {
    target->SetVisible(false);
  } else if (mode_ == kShow) {
    target->SetVisible(true);
  } else {
    target->SetVisible(!target->IsVisible());
  }
}
