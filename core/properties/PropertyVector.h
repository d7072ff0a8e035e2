#pragma once
// An ordered list of properties; duplicates and any names allowed.

#include <vector>

#include "core/object/Ref.h"
#include "core/properties/PropertyAbstract.h"

class PropertyVector : public PropertyAbstract {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit PropertyVector(std::string name);
  ~PropertyVector() override;

  // Appends the child (taking a reference) and returns it.
  virtual PropertyAbstract* Add(PropertyAbstract* child);
  // Appends an unnamed "Boolean" value.
  virtual PropertyAbstract* AddBoolean(bool value);

  // The child at `index`, or null outside the list.
  PropertyAbstract* At(int index) const;
  int Count() const { return static_cast<int>(children_.size()); }
  const std::vector<Ref<PropertyAbstract>>& Children() const { return children_; }

 protected:
  PropertyVector(PropertyKind kind, std::string name, std::string typeName);

  std::vector<Ref<PropertyAbstract>> children_;
};

// The shared empty vector: `Add` on it keeps nothing, as on DUMMY_NODE.
extern PropertyVector* const DUMMY_VECTOR;
