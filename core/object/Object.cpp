#include "core/object/Object.h"

#include <cassert>
#include <cinttypes>
#include <cstdio>

#include "core/object/FaultReport.h"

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
  int32_t before = count_.load(std::memory_order_relaxed);
  do {
    if (before <= 0) {
      // A release without its AddRef: stop in a debug build; otherwise report it and
      // leave the count at 0, so that the object neither dies twice nor lives on with a
      // count that the next AddRef would not bring above 0.
      assert(before > 0 && "Release without a matching AddRef");
      ReportFaultOnce("An object was released more often than it was held; ignored.");
      return;
    }
  } while (!count_.compare_exchange_weak(before, before - 1, std::memory_order_acq_rel,
                                         std::memory_order_relaxed));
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
