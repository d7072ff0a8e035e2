#pragma once
// The spaces a token walks, from its start space (first) to its target (last).

#include <cstdint>
#include <vector>

#include "core/object/Object.h"

class Path : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  Path();
  ~Path() override;

  const std::vector<int32_t>& Spaces() const { return spaces_; }
  int Count() const { return static_cast<int>(spaces_.size()); }
  bool IsEmpty() const { return spaces_.empty(); }
  // The space at `index`, or 0 outside the path.
  int32_t At(int index) const;

  void InsertFront(int32_t space);
  void Clear() { spaces_.clear(); }

 private:
  std::vector<int32_t> spaces_;
};
