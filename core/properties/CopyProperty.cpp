/*
 * Copies a property tree by recursion: a value directly, a node or vector as an empty container
 * that then receives a copy of each child.
 */
#include "core/properties/CopyProperty.h"

#include "core/properties/PropertyNode.h"

Ref<PropertyAbstract> CopyProperty(PropertyAbstract* property) {
  if (property == nullptr) return nullptr;
  if (PropertyValue* value = property->AsValue()) {
    Ref<PropertyAbstract> copy(new PropertyValue(value->Name(), value->Text()));
    copy->SetTypeName(value->TypeName());
    return copy;
  }
  if (PropertyNode* node = property->AsNode()) {
    Ref<PropertyNode> copy(new PropertyNode(node->Name(), node->TypeName()));
    // The temporary Ref holds the child's copy until Add has returned.
    for (PropertyAbstract* child : node->NameMapOrder()) copy->Add(CopyProperty(child).get());
    // The returned Ref takes its hold before the local one lets go.
    return Ref<PropertyAbstract>(copy.get());
  }
  if (PropertyVector* vector = property->AsVector()) {
    Ref<PropertyVector> copy(new PropertyVector(vector->Name()));
    copy->SetTypeName(vector->TypeName());
    for (const Ref<PropertyAbstract>& child : vector->Children()) {
      copy->Add(CopyProperty(child.get()).get());
    }
    return Ref<PropertyAbstract>(copy.get());
  }
  return nullptr;
}
