/*
 * Keeps children in the order they were added, each held by a reference, with no check for
 * repeated names. AddBoolean goes through the virtual Add, so a derived class that overrides Add
 * also decides what happens to the values made here.
 */
#include "core/properties/PropertyVector.h"

#include "core/properties/PropertyValue.h"

namespace {

class DummyVector final : public PropertyVector {
 public:
  DummyVector() : PropertyVector("DUMMY_VECTOR") {
    AddRef();  // never destroyed
    KeepNames();
  }
  PropertyAbstract* Add(PropertyAbstract* child) override { return child; }
};

}  // namespace

PropertyVector* const DUMMY_VECTOR = new DummyVector();

ORBQUIZ_DEFINE_CLASS_RECORD(PropertyVector, PropertyAbstract)

PropertyVector::PropertyVector(std::string name)
    : PropertyAbstract(kPropertyVector, std::move(name), "Vector") {}

PropertyVector::PropertyVector(PropertyKind kind, std::string name, std::string typeName)
    : PropertyAbstract(kind, std::move(name), std::move(typeName)) {}

PropertyVector::~PropertyVector() = default;

// A null child is not stored but is still returned, so the result tells the caller nothing about
// the list having grown.
PropertyAbstract* PropertyVector::Add(PropertyAbstract* child) {
  if (child != nullptr) children_.emplace_back(child);
  return child;
}

PropertyAbstract* PropertyVector::AddBoolean(bool value) {
  return Add(new PropertyValue("", value ? "true" : "false", std::string("Boolean")));
}

// The range check comes before the cast, since a negative index would turn into a huge size_t.
PropertyAbstract* PropertyVector::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}
