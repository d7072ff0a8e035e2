#pragma once
// A property file as a resource: the tree is read on the loader thread, and game code
// fetches it with ResourceManager::GetResource.

#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/resources/Resource.h"
#include "core/storage/PropertyFile.h"

class Xmlfile : public Resource {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit Xmlfile(PropertyNode* node);
  ~Xmlfile() override;

  // Factory creator registered as "Xmlfile".
  static Object* Create(PropertyNode* node);

  std::string ToString() const override;
  // Reads the file in the default storage mode. A missing or unreadable file gives an
  // empty tree, never an error.
  void Load() override;
  // The PropertyFile, or null until loaded.
  Object* Use() override;
  // Drops the tree, then not loaded.
  void Reset() override;

 private:
  Ref<PropertyFile> tree_;
};
