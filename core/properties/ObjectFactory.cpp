/*
 * Maps type names to creator functions and keeps the objects they make. Classes must be registered
 * before a node is processed, since a child with an unknown type name is skipped. For each child
 * the creator is looked up by type name, and a non-null result is kept under the child's own name.
 */
#include "core/properties/ObjectFactory.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ObjectFactory, Object)

ObjectFactory* ObjectFactory::instance_ = nullptr;

ObjectFactory* ObjectFactory::Instance() { return ProcessWideInstance(instance_); }

void ObjectFactory::ReleaseInstance() { ReleaseProcessWide(instance_); }

ObjectFactory::~ObjectFactory() = default;

void ObjectFactory::Register(const std::string& className, ObjectCreator creator) {
  // Fills both fields, so a creator of the other form registered earlier under this name is
  // dropped.
  classes_[className] = Creator{creator, nullptr};
}

void ObjectFactory::Register(const std::string& className, PropertyCreator creator) {
  classes_[className] = Creator{nullptr, creator};
}

Object* ObjectFactory::Create(PropertyAbstract* property) const {
  if (property == nullptr) return nullptr;
  auto found = classes_.find(property->TypeName());
  if (found == classes_.end()) return nullptr;
  const Creator& creator = found->second;
  // This form takes any kind of property, so it runs before the node check below.
  if (creator.forProperty) return creator.forProperty(property);
  PropertyNode* node = property->AsNode();
  return node && creator.forNode ? creator.forNode(node) : nullptr;
}

void ObjectFactory::RegisterObject(const std::string& name, Object* object) {
  objects_[name] = object;
}

Object* ObjectFactory::FindObject(const std::string& name) const {
  auto found = objects_.find(name);
  return found == objects_.end() ? nullptr : found->second.get();
}

void ObjectFactory::CreateObjectsFromNode(PropertyNode* node) {
  if (node == nullptr) return;
  for (PropertyAbstract* child : node->NameMapOrder()) {
    // Holds the child while its creator runs and until its name has been used.
    Ref<PropertyAbstract> keep(child);
    Object* object = Create(child);
    // Null is normal here: the global-variable handlers store their property and return nothing to
    // keep.
    if (object != nullptr) RegisterObject(child->Name(), object);
  }
}

void CreateObjectsFromNode(PropertyNode* node) {
  ObjectFactory::Instance()->CreateObjectsFromNode(node);
}

void RegisterFactoryClass(const std::string& className, ObjectCreator creator) {
  ObjectFactory::Instance()->Register(className, creator);
}

void RegisterFactoryClass(const std::string& className, PropertyCreator creator) {
  ObjectFactory::Instance()->Register(className, creator);
}
