/*
 * Maps names to referenced children through one of two containers, with hashed_ telling which one
 * holds the entries. Entries start in the list; adding a ninth name moves them all to the table,
 * and Clear is what brings the list back, not Erase. Set and Insert rule out a listed duplicate
 * before they call Append, which does not check for one itself.
 */
#include "core/properties/PropertyNameIndex.h"

#include <algorithm>

PropertyAbstract* PropertyNameIndex::Find(const std::string& name) const {
  if (hashed_) {
    auto found = table_.find(name);
    return found == table_.end() ? nullptr : found->second.get();
  }
  for (const Entry& entry : list_) {
    if (entry.first == name) return entry.second.get();
  }
  return nullptr;
}

std::vector<PropertyNameIndex::Entry>::iterator PropertyNameIndex::Listed(const std::string& name) {
  return std::find_if(list_.begin(), list_.end(),
                      [&](const Entry& entry) { return entry.first == name; });
}

void PropertyNameIndex::Set(const std::string& name, PropertyAbstract* child) {
  if (hashed_) {
    table_[name] = child;
    return;
  }
  auto listed = Listed(name);
  if (listed != list_.end()) {
    listed->second = child;
    return;
  }
  Append(name, child);
}

bool PropertyNameIndex::Insert(const std::string& name, PropertyAbstract* child) {
  if (hashed_) return table_.try_emplace(name, child).second;
  if (Listed(name) != list_.end()) return false;
  Append(name, child);
  return true;
}

void PropertyNameIndex::Append(const std::string& name, PropertyAbstract* child) {
  if (list_.size() == kListLimit) {
    MoveToTable();
    table_.emplace(name, child);
    return;
  }
  list_.emplace_back(name, child);
}

void PropertyNameIndex::Erase(const std::string& name) {
  if (hashed_) {
    table_.erase(name);
    return;
  }
  auto listed = Listed(name);
  if (listed != list_.end()) list_.erase(listed);
}

void PropertyNameIndex::Clear() {
  list_.clear();
  table_.clear();
  hashed_ = false;
}

// With 3 entries listed and 10 more announced, 13 passes the limit of 8, so nothing is reserved
// and the move still waits for the ninth name.
void PropertyNameIndex::Reserve(size_t more) {
  if (hashed_) {
    table_.reserve(table_.size() + more);
  } else if (list_.size() + more <= kListLimit) {
    list_.reserve(list_.size() + more);
  }
}

// Names in the list are unique, so each emplace succeeds. hashed_ has to be set here, or look-ups
// would go on searching the emptied list.
void PropertyNameIndex::MoveToTable() {
  table_.reserve(list_.size() * 2 + 1);
  for (Entry& entry : list_) table_.emplace(std::move(entry.first), std::move(entry.second));
  list_.clear();
  list_.shrink_to_fit();
  hashed_ = true;
}
