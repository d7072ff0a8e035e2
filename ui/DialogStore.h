#pragma once
// The definitions of the game's dialogs, scenes, transitions and painters, read from
// one or more XML files, and the objects made from them by name.

#include <string>
#include <vector>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "core/storage/PropertyFile.h"

class DialogStore : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // The definition file the game reads at start-up.
  static constexpr const char* kDefinitionFile = "media/properties/dialogs.xml";

  // Replaces the singleton with one loaded from `fileName` and answers it; the caller
  // takes a reference of its own.
  static DialogStore* Create(const std::string& fileName);
  // Null until Create.
  static DialogStore* Instance() { return instance_; }
  // Drops the singleton's own reference.
  static void ReleaseInstance();

  explicit DialogStore(const std::string& fileName = std::string());
  ~DialogStore() override;

  void AddFile(const std::string& fileName) { files_.push_back(fileName); }
  // Rebuilds the definitions from the files in order: later files replace same-named
  // definitions, and the "dialogs" nodes of all files are merged into one.
  void Load();

  // The object built from the definition `name` under "dialogs", with no holder yet;
  // null when there is no such definition or its class is not registered.
  Object* CreateDialog(const std::string& name) const;
  // As CreateDialog, but only an object of class T (or derived) comes back: anything
  // else the definition's tag names is destroyed and null answered.
  template <class T>
  T* CreateDialogAs(const std::string& name) const {
    return static_cast<T*>(KeepIfKindOf(CreateDialog(name), T::StaticClassId()));
  }

  // The definitions' root: "dialogs" and the other top-level definitions.
  PropertyNode* Definitions() { return &definitions_; }
  // The definition `name` under "dialogs", or DUMMY_NODE.
  PropertyNode* FindDefinition(const std::string& name) const;
  // A top-level definition (a painter, a ticker), or DUMMY_NODE.
  PropertyNode* FindTopLevel(const std::string& name) const;

 private:
  static Object* KeepIfKindOf(Object* object, const ClassRecord* record);
  void Merge(PropertyFile& file);

  static DialogStore* instance_;

  PropertyFile definitions_;
  std::vector<std::string> files_;
};
