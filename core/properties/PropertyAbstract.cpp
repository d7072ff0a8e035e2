/*
 * Holds what all property kinds share: the guarded name setters and the casts to the concrete
 * kinds.
 */
#include "core/properties/PropertyAbstract.h"

#include "core/properties/PropertyNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(PropertyAbstract, Object)

PropertyAbstract::~PropertyAbstract() = default;

void PropertyAbstract::SetName(std::string name) {
  // Once namesKept_ is set, a new name is ignored without any report to the caller.
  if (!namesKept_) name_ = std::move(name);
}

void PropertyAbstract::SetTypeName(std::string typeName) {
  if (!namesKept_) typeName_ = std::move(typeName);
}

PropertyValue* PropertyAbstract::AsValue() {
  // The static_cast is valid only because kind_ is checked first.
  return kind_ == kPropertyValue ? static_cast<PropertyValue*>(this) : nullptr;
}

PropertyNode* PropertyAbstract::AsNode() {
  return kind_ == kPropertyNode ? static_cast<PropertyNode*>(this) : nullptr;
}

PropertyVector* PropertyAbstract::AsVector() {
  return kind_ == kPropertyVector ? static_cast<PropertyVector*>(this) : nullptr;
}
