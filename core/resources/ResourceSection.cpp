/*
 * Builds a section from its definition node and answers the manager's questions about what is left
 * to load. Resources stay in a vector in the order they were added, which is also the order of
 * loading. Two indexes, by name and by file, hold places in that vector, so a place must never
 * shift: entries are replaced but not removed. The flags and sizes read here belong to the
 * resources, so a shared resource that loads counts in each section holding it.
 */
#include "core/resources/ResourceSection.h"

#include <algorithm>

#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"

namespace {

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// The resource the factory makes from the node, with the holding reference; null when
// the type names no class or a class that is not a resource.
Ref<Resource> CreateResource(PropertyNode* node) {
  // The first reference keeps the new object alive during the cast; if the cast gives null, the
  // object is let go on return.
  Ref<Object> object(ObjectFactory::Instance()->Create(node));
  return Ref<Resource>(ObjectCast<Resource>(object.get()));
}

}  // namespace

ORBQUIZ_DEFINE_CLASS_RECORD(ResourceSection, Object)

ResourceSection::ResourceSection(PropertyAbstract* property) {
  PropertyNode* node = property != nullptr ? property->AsNode() : nullptr;
  if (node == nullptr) return;
  name_ = node->GetString("name", "");
  auto_ = node->GetBool("auto", false);
  ResourceManager* manager = ResourceManager::Instance();
  for (const Ref<PropertyAbstract>& child : node->Children()) {
    PropertyNode* definition = child->AsNode();
    if (definition == nullptr) continue;
    Ref<Resource> resource = CreateResource(definition);
    if (!resource) continue;
    // This section is not in the manager yet, so the search covers other sections only; two
    // children here that name the same file stay separate objects.
    Resource* shared = manager != nullptr ? manager->FindResourceByFile(resource.get()) : nullptr;
    if (shared != nullptr) resource = shared;
    AddResource(definition->Name(), resource.get());
  }
}

ResourceSection::ResourceSection(std::string name, bool autoLoad)
    : name_(std::move(name)), auto_(autoLoad) {}

ResourceSection::~ResourceSection() = default;

std::string ResourceSection::ToString() const {
  std::string text = Object::ToString() + "Auto Load: " + YesNo(auto_) +
                     "; Has Started: " + YesNo(started_) + "; Name: " + name_ + ";\n\tObjects:";
  for (const Entry& entry : resources_) text += "\n\t\t" + entry.second->ToString();
  return text;
}

// A repeated name keeps its first place: adding a, b and then a again leaves two entries, with the
// new a at place 0, still ahead of b.
void ResourceSection::AddResource(const std::string& name, Resource* resource) {
  auto found = indexByName_.find(name);
  if (found == indexByName_.end()) {
    const size_t place = resources_.size();
    indexByName_.emplace(name, place);
    resources_.emplace_back(name, Ref<Resource>(resource));
    IndexFile(place);
    return;
  }
  const size_t place = found->second;
  // Must run before the replacement, because it finds the index entry through the old resource's
  // file.
  UnindexFile(place);
  resources_[place].second = resource;
  IndexFile(place);
}

// Sorted insertion matters when a replacement lands on an early place: with places 1 and 2 listed,
// indexing place 0 gives 0, 1, 2, so FindByFile still tries the earliest resource first.
void ResourceSection::IndexFile(size_t place) {
  const Resource* resource = resources_[place].second.get();
  if (resource == nullptr) return;
  std::vector<size_t>& places = indexByFile_[resource->File()];
  places.insert(std::lower_bound(places.begin(), places.end(), place), place);
}

void ResourceSection::UnindexFile(size_t place) {
  const Resource* resource = resources_[place].second.get();
  if (resource == nullptr) return;
  auto found = indexByFile_.find(resource->File());
  if (found == indexByFile_.end()) return;
  std::vector<size_t>& places = found->second;
  places.erase(std::remove(places.begin(), places.end(), place), places.end());
  if (places.empty()) indexByFile_.erase(found);
}

Resource* ResourceSection::FindByFile(const Resource* resource) const {
  if (resource == nullptr) return nullptr;
  auto found = indexByFile_.find(resource->File());
  if (found == indexByFile_.end()) return nullptr;
  for (size_t place : found->second) {
    Resource* candidate = resources_[place].second.get();
    // The candidate needs no null test, since IndexFile leaves out places without a resource.
    if (candidate->MatchesFile(resource)) return candidate;
  }
  return nullptr;
}

Resource* ResourceSection::FindResource(const std::string& name) const {
  auto found = indexByName_.find(name);
  return found == indexByName_.end() ? nullptr : resources_[found->second].second.get();
}

bool ResourceSection::AllLoaded(const Resource* loading) const {
  return FirstUnloaded(loading) == nullptr;
}

// Entries without a resource are skipped, so a section that is empty or holds only such entries
// counts as fully loaded.
Resource* ResourceSection::FirstUnloaded(const Resource* loading) const {
  for (const Entry& entry : resources_) {
    Resource* resource = entry.second.get();
    if (resource != nullptr && (!resource->loaded_ || resource == loading)) return resource;
  }
  return nullptr;
}

int32_t ResourceSection::TotalSize() const {
  int32_t total = 0;
  for (const Entry& entry : resources_) {
    if (entry.second) total += entry.second->size_;
  }
  return total;
}

// With three resources of size 1, one finished and one still loading, this gives 1 against a
// TotalSize of 3. A failed load adds its full size too, so progress can still reach the end.
int32_t ResourceSection::LoadedSize(const Resource* loading) const {
  int32_t total = 0;
  for (const Entry& entry : resources_) {
    if (entry.second && entry.second.get() != loading) total += entry.second->loadedSize_;
  }
  return total;
}
