/*
 * Holds the state that kinds of resource share: a file name in one normal form, a storage mode and
 * the load flags. A load ends in MarkLoaded or the manager's own marking, and Reset undoes either,
 * so the resource can be queued and loaded again. Names are normalised on entry, which lets
 * sections index and compare them as plain strings.
 */
#include "core/resources/Resource.h"

#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/FileNames.h"
#include "os/ascii/Ascii.h"

namespace {

const char* const kArchiveTexts[] = {"file", "zip", "encryptfile", "encryptzip"};

const char* TrueFalse(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string NormaliseResourcePath(std::string_view name) {
  std::string path = NormalisePath(name);
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  LowerAsciiInPlace(path);
  return path;
}

ORBQUIZ_DEFINE_CLASS_RECORD(Resource, Object)

Resource::Resource(PropertyNode* node) {
  if (node == nullptr) node = DUMMY_NODE;
  if (node->HasChild("file")) file_ = NormaliseResourcePath(node->GetString("file", ""));
  // The list position is one less than the mode: "zip" is found at 1 and stored as 2. A negative
  // result keeps the default mode.
  const int archive = node->GetEnum("archive", kArchiveTexts, 4);
  if (archive >= 0) storageMode_ = archive + 1;
}

Resource::Resource(std::string_view file) {
  if (!file.empty()) file_ = NormaliseResourcePath(file);
}

Resource::~Resource() = default;

std::string Resource::ToString() const {
  return Object::ToString() + "Has Error: " + TrueFalse(error_) +
         "; Is Loaded: " + TrueFalse(loaded_) + "; File Name: " + file_ + ";\n\t\t\t";
}

void Resource::Prepare() {}

// The flags are cleared before the wake-up, so a loader that wakes at once already finds this
// resource unloaded.
void Resource::Reset() {
  loaded_ = false;
  error_ = false;
  loadedSize_ = 0;
  ResourceManager::WakeLoader();
}

// Comparing the class as well keeps two kinds that read the same file from sharing one loaded
// object.
bool Resource::MatchesFile(const Resource* other) const {
  return other != nullptr && other->ClassId() == ClassId() && other->file_ == file_;
}

void Resource::MarkLoaded() {
  loadedSize_ = size_;
  loaded_ = true;
}

bool Resource::IsLoaded() const { return loaded_; }

bool Resource::HasError() const { return error_; }

void Resource::SetError(bool error) { error_ = error; }

int32_t Resource::LoadedSize() const { return loadedSize_; }

void Resource::SetFile(std::string_view file) { file_ = NormaliseResourcePath(file); }
