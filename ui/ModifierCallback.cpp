#include "ui/ModifierCallback.h"

#include "core/object/KeepAlive.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierCallback, Modifier)

ModifierCallback::ModifierCallback(Function function, void* data)
    : data_(data), function_(function) {}

ModifierCallback::~ModifierCallback() = default;

void ModifierCallback::Update(int32_t) {
  if (IsFinished()) return;
  const KeepAlive keep(this);
  Finish();
  if (function_ != nullptr) function_(data_, GetTarget());
}
