#pragma once
// A named group of resources that is requested and loaded as one.

#include <atomic>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/resources/Resource.h"

class ResourceSection : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  using Entry = std::pair<std::string, Ref<Resource>>;

  // Reads "name" and "auto", then creates one resource per child node through the
  // object factory, by the child's type and under the child's name. A child whose type
  // makes no resource is skipped. A resource whose file an earlier section of the
  // manager already loads, with the same kind, is replaced by that section's object.
  // Anything but a node reads as an empty section.
  explicit ResourceSection(PropertyAbstract* property);
  explicit ResourceSection(std::string name, bool autoLoad = false);
  ~ResourceSection() override;

  std::string ToString() const override;

  // Stores the resource under the name, in place of one stored there before.
  void AddResource(const std::string& name, Resource* resource);
  Resource* FindResource(const std::string& name) const;
  // In the order they were added.
  const std::vector<Entry>& Resources() const { return resources_; }

  const std::string& Name() const { return name_; }
  bool IsAuto() const { return auto_; }

 private:
  friend class ResourceManager;

  // Read under the manager's queue mutex. The resource whose load is still running
  // (`loading`) does not count as loaded yet, even when it has marked itself.
  bool AllLoaded(const Resource* loading) const;
  Resource* FirstUnloaded(const Resource* loading) const;
  // The first of the section's resources that MatchesFile `resource`, or null. Only
  // those naming the same file are tried, which MatchesFile requires.
  Resource* FindByFile(const Resource* resource) const;
  int32_t TotalSize() const;
  int32_t LoadedSize(const Resource* loading) const;
  void IndexFile(size_t place);
  void UnindexFile(size_t place);

  std::vector<Entry> resources_;
  std::unordered_map<std::string, size_t> indexByName_;
  // The places in resources_ of each file's resources, in ascending order: start-up
  // looks every new resource's file up in all the earlier sections.
  std::unordered_map<std::string, std::vector<size_t>> indexByFile_;
  std::string name_;
  bool auto_ = false;
  // Written under the manager's queue mutex; atomic for the debug text, which takes none.
  std::atomic<bool> started_{false};
};
