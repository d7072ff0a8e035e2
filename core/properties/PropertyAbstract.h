#pragma once
// Common part of every property: kind, type name and name.

#include <cstdint>
#include <string>

#include "core/object/Object.h"

class PropertyValue;
class PropertyVector;
class PropertyNode;

enum PropertyKind : int32_t {
  kPropertyAbstract = 0,
  kPropertyValue = 1,
  kPropertyNode = 2,
  kPropertyVector = 3,
};

class PropertyAbstract : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  PropertyAbstract(PropertyKind kind, std::string name, std::string typeName)
      : kind_(kind), name_(std::move(name)), typeName_(std::move(typeName)) {}
  ~PropertyAbstract() override;

  PropertyKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  const std::string& TypeName() const { return typeName_; }
  // Both are ignored on the shared dummies, whose names never change.
  void SetName(std::string name);
  void SetTypeName(std::string typeName);

  // A value without a type name: an XML attribute, looked up by name only.
  bool IsUntypedValue() const { return kind_ == kPropertyValue && typeName_.empty(); }

  // The property as the given kind, or null when it is of another kind.
  PropertyValue* AsValue();
  PropertyNode* AsNode();
  PropertyVector* AsVector();

 protected:
  // For the shared dummies: their name and type name stay as constructed.
  void KeepNames() { namesKept_ = true; }

 private:
  PropertyKind kind_;
  std::string name_;
  std::string typeName_;
  bool namesKept_ = false;
};
