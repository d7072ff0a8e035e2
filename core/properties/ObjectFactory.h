#pragma once
// Creates objects by class name from property nodes.

#include <string>
#include <unordered_map>

#include "core/object/Object.h"
#include "core/object/ProcessWide.h"
#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"

// A class's creator: a new object (no holders yet) built from the node, or null.
using ObjectCreator = Object* (*)(PropertyNode* node);
// A creator that accepts a property of any kind (the global-variable store handlers).
using PropertyCreator = Object* (*)(PropertyAbstract* property);

class ObjectFactory : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // The singleton; the first call creates it with one reference for the pointer.
  static ObjectFactory* Instance();
  // Releases the singleton's reference and the objects it keeps. The next Instance()
  // starts empty, so start-up registers the classes again.
  static void ReleaseInstance();

  // A later registration under the same name replaces the earlier one.
  void Register(const std::string& className, ObjectCreator creator);
  void Register(const std::string& className, PropertyCreator creator);
  bool IsRegistered(const std::string& className) const { return classes_.count(className) != 0; }

  // The creator registered under the property's type name, called with it; null when
  // none is registered (or a class creator is offered a property that is not a node).
  Object* Create(PropertyAbstract* property) const;

  // Keeps `object` under `name`, releasing any object kept there before.
  void RegisterObject(const std::string& name, Object* object);
  Object* FindObject(const std::string& name) const;
  size_t ObjectCount() const { return objects_.size(); }

  // Creates an object from each child of `node` (name-map order) and keeps each
  // non-null result under the child's name.
  void CreateObjectsFromNode(PropertyNode* node);

  ~ObjectFactory() override;

 private:
  struct Creator {
    ObjectCreator forNode = nullptr;
    PropertyCreator forProperty = nullptr;
  };

  template <class T>
  friend T* ProcessWideInstance(T*& instance);

  ObjectFactory() = default;

  static ObjectFactory* instance_;

  std::unordered_map<std::string, Creator> classes_;
  std::unordered_map<std::string, Ref<Object>> objects_;
};

// Creates objects from the children of `node` with the factory singleton, as its
// CreateObjectsFromNode does (start-up turns its constants, texts and names into global
// variables this way).
void CreateObjectsFromNode(PropertyNode* node);

// Registers a class with the factory singleton.
void RegisterFactoryClass(const std::string& className, ObjectCreator creator);
void RegisterFactoryClass(const std::string& className, PropertyCreator creator);
