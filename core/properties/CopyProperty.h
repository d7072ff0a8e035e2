#pragma once
// Deep copies of property trees, for a node that must not share its children with the
// tree they came from (a template's children, which every node made from it takes).

#include "core/object/Ref.h"
#include "core/properties/PropertyAbstract.h"

// A new property of the same kind, type name, name and text, with a copy of every child
// (a node's in name-map order, so its untyped values come along). Null for null.
Ref<PropertyAbstract> CopyProperty(PropertyAbstract* property);
