#pragma once
// Base of every loadable medium (image, sound, stream, font, XML file, question list).
// A resource is declared in a resource section and loaded on the resource manager's
// loader thread; game code reaches what it loaded through ResourceManager::GetResource.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/object/Object.h"
#include "core/properties/PropertyNode.h"
#include "core/storage/StorageMode.h"

// The form in which resources name their files: "/" between folders, no leading "/",
// ASCII letters in lower case.
std::string NormaliseResourcePath(std::string_view name);

// The loaded, error and loaded-size flags are atomic: a load that outlasts its manager's
// shutdown, and a caller with no manager (or whose wait for its mutex ran out), still
// read and write them safely. The loaded flag is set last, so a thread that sees a
// resource as loaded also sees everything its load stored. The manager reads and
// writes them under its queue mutex, together with everything else it guards.
class Resource : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Reads "file" and "archive" ("file" 1, "zip" 2, "encryptfile" 3, "encryptzip" 4,
  // compared exactly; anything else leaves the default mode). Null reads as empty.
  explicit Resource(PropertyNode* node);
  explicit Resource(std::string_view file);
  ~Resource() override;

  std::string ToString() const override;

  // Loads the file into the kind's loaded object. Runs on the loader thread. Kinds call
  // SetError on failure and end with MarkLoaded, also after a failure; a load that
  // throws or ends without MarkLoaded is taken as failed. The manager counts the
  // resource as loaded, and hands out what Use gives, only once Load has returned.
  virtual void Load() = 0;
  // The part of the load that needs only the resource's own settings and its files
  // (reading and decoding), done ahead of Load, possibly on another thread while the
  // loader loads something else; the next Load takes what it left instead of doing the
  // work again. Runs at most once per load, touches nothing that Load publishes, and
  // never throws. Kinds without such work keep this, which does nothing.
  virtual void Prepare();
  // The loaded object, or null while there is none.
  virtual Object* Use() = 0;
  // Back to not loaded, so that the next request of a section holding it loads it
  // again; kinds also release their loaded object. Wakes the loader. Not for a
  // resource whose load is running: the kinds release their object without a lock.
  virtual void Reset();
  // True when `other` stands for the same loaded object: it is of the same class and
  // names the same file. Kinds with further keys compare those too.
  virtual bool MatchesFile(const Resource* other) const;
  // The loaded size becomes the size, and the resource counts as loaded.
  void MarkLoaded();

  bool IsLoaded() const;
  bool HasError() const;
  void SetError(bool error);
  int32_t LoadedSize() const;
  // The progress weight.
  int32_t Size() const { return size_; }

  const std::string& File() const { return file_; }
  StorageMode GetStorageMode() const { return storageMode_; }

 protected:
  // For kinds that load from another file than the one declared; normalised too. Only
  // while the resource is being made: the sections index their resources by file.
  void SetFile(std::string_view file);
  void SetStorageMode(StorageMode mode) { storageMode_ = mode; }

 private:
  // The manager and the sections use the flags directly.
  friend class ResourceManager;
  friend class ResourceSection;

  std::string file_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> error_{false};
  int32_t size_ = 1;
  std::atomic<int32_t> loadedSize_{0};
  StorageMode storageMode_ = kStorageDefault;
};
