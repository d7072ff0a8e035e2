/*
 * Keeps a list of spaces that grows at the front; At gives 0 outside it.
 */
#include "rules/Path.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Path, Object)

Path::Path() = default;

Path::~Path() = default;

int32_t Path::At(int index) const {
  if (index < 0 || index >= Count()) return 0;
  return spaces_[static_cast<size_t>(index)];
}

void Path::InsertFront(int32_t space) { spaces_.insert(spaces_.begin(), space); }
