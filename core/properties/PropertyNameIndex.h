#pragma once
// A node's children by name: a short list searched in turn while the node is small (as
// almost every node of a property file is), a hash table once it grows. One entry per
// name; each holds a reference.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/object/Ref.h"
#include "core/properties/PropertyAbstract.h"

class PropertyNameIndex {
 public:
  // The child under `name`, or null.
  PropertyAbstract* Find(const std::string& name) const;
  bool Contains(const std::string& name) const { return Find(name) != nullptr; }
  // Puts `child` under `name`, replacing what was there.
  void Set(const std::string& name, PropertyAbstract* child);
  // Puts `child` under `name` when nothing is there yet (one search, not two); false,
  // with the index unchanged, when something is.
  bool Insert(const std::string& name, PropertyAbstract* child);
  void Erase(const std::string& name);
  void Clear();
  // Makes room for `more` entries.
  void Reserve(size_t more);

 private:
  // Past this many entries a search in turn costs more than hashing the name.
  static constexpr size_t kListLimit = 8;

  using Entry = std::pair<std::string, Ref<PropertyAbstract>>;
  std::vector<Entry>::iterator Listed(const std::string& name);
  // Adds an entry for a name the index does not hold.
  void Append(const std::string& name, PropertyAbstract* child);
  void MoveToTable();

  std::vector<Entry> list_;
  std::unordered_map<std::string, Ref<PropertyAbstract>> table_;
  bool hashed_ = false;
};
