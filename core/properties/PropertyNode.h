#pragma once
// Properties by name: typed children in order, untyped values (attributes) by name only.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/properties/PropertyNameIndex.h"
#include "core/properties/PropertyValue.h"
#include "core/properties/PropertyVector.h"

class PropertyNode : public PropertyVector {
  ORBQUIZ_CLASS_RECORD()
 public:
  PropertyNode(std::string name, std::string typeName);
  ~PropertyNode() override;

  // Replaces a same-named child; typed children go to the end of the order.
  PropertyAbstract* Add(PropertyAbstract* child) override;
  // A value named `name` holding "true" or "false", typed "Boolean" unless untyped. The
  // vector's unnamed form stays reachable beside it.
  using PropertyVector::AddBoolean;
  PropertyAbstract* AddBoolean(const std::string& name, bool value, Typing typing = Typing::Typed);
  void RemoveChild(const std::string& name);
  // Removes every child.
  void Clear();
  // Makes room for that many more typed children and untyped values.
  void Reserve(size_t typed, size_t untyped);

  PropertyAbstract* FindChild(const std::string& name) const;
  bool HasChild(const std::string& name) const { return byName_.Contains(name); }
  // The named value, or DUMMY_VALUE.
  PropertyValue* GetValue(const std::string& name) const;
  // The named child node, or DUMMY_NODE.
  PropertyNode* GetNode(const std::string& name) const;
  // The named child vector, or DUMMY_VECTOR.
  PropertyVector* GetVector(const std::string& name) const;
  // Index of the named value's text in `texts`; -1 when missing or not listed.
  int GetEnum(const std::string& name, const char* const* texts, int count) const;

  // Reads of an optional key: `fallback` when the node has no child of that name.
  int32_t GetInt(const std::string& name, int32_t fallback) const;
  double GetDouble(const std::string& name, double fallback) const;
  float GetFloat(const std::string& name, float fallback) const;
  bool GetBool(const std::string& name, bool fallback) const;
  std::string GetString(const std::string& name, const std::string& fallback) const;
  WString GetText(const std::string& name, const WString& fallback) const;

  // Every child of the name map: the ordered children, then the untyped values in the
  // order they were added.
  std::vector<PropertyAbstract*> NameMapOrder() const;

 private:
  void Append(PropertyAbstract* child);
  // Whether a child of the ordered sequence carries `name` now.
  bool InOrderByName(const std::string& name) const;

  PropertyNameIndex byName_;
  // The untyped values in insertion order, so walks and saves are repeatable.
  std::vector<PropertyAbstract*> untyped_;
};

// The shared empty node: `Add` on it takes no reference and keeps nothing; the caller
// still owns what it hands over.
extern PropertyNode* const DUMMY_NODE;
