#include "core/object/Object.h"

#include <cassert>
#include <cinttypes>
#include <cstdio>

bool IsKindOf(const ClassRecord* record, const ClassRecord* target) {
  if (record == nullptr || target == nullptr) return false;
  if (record == target) return true;
  for (const ClassRecord* const* base = record->bases; base && *base; ++base) {
    if (IsKindOf(*base, target)) return true;
  }
  return false;
}

const ClassRecord* Object::StaticClassId() {
  static const ClassRecord* const bases[] = {nullptr};
  static const ClassRecord record{"Object", bases};
  return &record;
}

const ClassRecord* Object::ClassId() const { return StaticClassId(); }

void Object::AddRef() { count_.fetch_add(1, std::memory_order_relaxed); }

void Object::Release() {
  int32_t before = count_.fetch_sub(1, std::memory_order_acq_rel);
  assert(before > 0 && "Release without a matching AddRef");
  if (before == 1) Destroy();
}

Object* Object::Self() { return this; }

void Object::Destroy() {
  Object* self = Self();
  if (self != nullptr) delete self;
}

Object::~Object() = default;

std::string Object::ToString() const {
  char text[48];
  std::snprintf(text, sizeof text, "Address: %" PRIdPTR "; ", reinterpret_cast<intptr_t>(this));
  return text;
}
