/*
 * Reads a property file into a tree and publishes it under the resource queue's mutex, so that
 * game code finds either no tree or a fully read one.
 */
#include "platform/graphics/Xmlfile.h"

#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Xmlfile, Resource)

Xmlfile::Xmlfile(PropertyNode* node) : Resource(node) {}

Xmlfile::~Xmlfile() = default;

Object* Xmlfile::Create(PropertyNode* node) { return new Xmlfile(node); }

std::string Xmlfile::ToString() const {
  MutexLock lock(ResourceManager::QueueMutex());
  return Resource::ToString() + "Object: " + (tree_ ? "not 0" : "NULL") + "; ";
}

void Xmlfile::Load() {
  // Read into a local before the mutex is taken, so that file access does not hold up threads
  // waiting for it.
  Ref<PropertyFile> tree(new PropertyFile(File()));
  tree->LoadAll();
  {
    MutexLock lock(ResourceManager::QueueMutex());
    tree_ = tree;
  }
  MarkLoaded();
}

// Takes no lock itself: the caller must hold the queue mutex, or Reset could drop the tree
// meanwhile.
Object* Xmlfile::Use() { return tree_.get(); }

void Xmlfile::Reset() {
  {
    // Game code reaches the tree only under this mutex.
    MutexLock lock(ResourceManager::QueueMutex());
    tree_ = nullptr;
  }
  Resource::Reset();
}
