#pragma once
// Frees a new object that nobody holds yet (one the factory made but the caller cannot
// use): one reference taken and dropped destroys it. Null is ignored.

#include "core/object/Object.h"

inline void DestroyUnheld(Object* object) {
  if (object == nullptr) return;
  object->AddRef();
  object->Release();
}
