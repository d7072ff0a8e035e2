#include "ui/DialogStore.h"

#include "core/object/ProcessWide.h"
#include "core/properties/ObjectFactory.h"
#include "ui/DestroyUnheld.h"

ORBQUIZ_DEFINE_CLASS_RECORD(DialogStore, Object)

DialogStore* DialogStore::instance_ = nullptr;

namespace {

constexpr const char* kDialogsNode = "dialogs";

}  // namespace

DialogStore* DialogStore::Create(const std::string& fileName) {
  return CreateProcessWide(instance_, fileName);
}

void DialogStore::ReleaseInstance() { ReleaseProcessWide(instance_); }

DialogStore::DialogStore(const std::string& fileName) {
  if (!fileName.empty()) files_.push_back(fileName);
  Load();
}

DialogStore::~DialogStore() = default;

void DialogStore::Load() {
  definitions_.Clear();
  for (const std::string& fileName : files_) {
    PropertyFile file;
    if (file.Load(fileName)) Merge(file);
  }
}

void DialogStore::Merge(PropertyFile& file) {
  // Copies of the lists: adding a child elsewhere does not change them, but the fresh
  // tree's children are about to be handed over while it is walked.
  const std::vector<Ref<PropertyAbstract>> topLevel = file.Children();
  for (const Ref<PropertyAbstract>& child : topLevel) {
    PropertyNode* existing = definitions_.GetNode(kDialogsNode);
    PropertyNode* dialogs = child->Name() == kDialogsNode ? child->AsNode() : nullptr;
    if (dialogs != nullptr && existing != DUMMY_NODE) {
      const std::vector<Ref<PropertyAbstract>> definitions = dialogs->Children();
      for (const Ref<PropertyAbstract>& definition : definitions) existing->Add(definition.get());
    } else {
      definitions_.Add(child.get());
    }
  }
}

PropertyNode* DialogStore::FindDefinition(const std::string& name) const {
  return definitions_.GetNode(kDialogsNode)->GetNode(name);
}

PropertyNode* DialogStore::FindTopLevel(const std::string& name) const {
  return definitions_.GetNode(name);
}

Object* DialogStore::CreateDialog(const std::string& name) const {
  PropertyNode* definition = FindDefinition(name);
  if (definition == DUMMY_NODE) return nullptr;
  return ObjectFactory::Instance()->Create(definition);
}

Object* DialogStore::KeepIfKindOf(Object* object, const ClassRecord* record) {
  if (object == nullptr || IsKindOf(object->ClassId(), record)) return object;
  DestroyUnheld(object);
  return nullptr;
}
