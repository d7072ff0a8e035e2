/*
 * Forwards a fired object, with the stored context, to a plain function, and answers one static
 * class record without bases.
 */
#include "core/object/Callback.h"

Callback::~Callback() = default;

const ClassRecord* Callback::StaticClassId() {
  static const ClassRecord* const bases[] = {nullptr};
  static const ClassRecord record{"Callback", bases};
  return &record;
}

const ClassRecord* Callback::ClassId() const { return StaticClassId(); }

void Callback::Invoke(Object* argument) {
  if (function_ != nullptr) function_(context_, argument);
}
