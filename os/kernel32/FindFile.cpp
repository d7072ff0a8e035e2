/*
 * Lists folders through handles. FindFirstFileA splits the pattern into folder and mask, opens the
 * folder and wraps it in a FolderListing, whose Next skips entries until one matches. The open
 * directory stream remembers the place between calls, and closing the handle releases it once no
 * call still uses the listing.
 */
#include "os/kernel32/FindFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "os/kernel32/FailureInjection.h"

namespace {

class FolderListing final : public KernelObject {
 public:
  FolderListing(DIR* folder, std::string mask) : folder_(folder), mask_(std::move(mask)) {}
  ~FolderListing() override { closedir(folder_); }

  // Fills `data` with the next matching entry; false at the end.
  bool Next(WIN32_FIND_DATAA* data) {
    while (dirent* entry = readdir(folder_)) {
      if (!Matches(entry->d_name)) continue;
      std::strncpy(data->cFileName, entry->d_name, sizeof data->cFileName - 1);
      // strncpy adds no terminator when it cuts a name.
      data->cFileName[sizeof data->cFileName - 1] = '\0';
      data->dwFileAttributes = AttributesOf(entry->d_name);
      return true;
    }
    return false;
  }

 private:
  bool Matches(const char* name) const {
    // As a shell wildcard "*.*" would demand a dot and miss a name like "readme", so it is treated
    // as "*". With flags 0, wildcards also match a leading dot.
    return mask_ == "*" || mask_ == "*.*" || fnmatch(mask_.c_str(), name, 0) == 0;
  }

  // The entry itself, not what a link points to.
  uint32_t AttributesOf(const char* name) const {
    struct stat info;
    // Looked up relative to the open folder, so the current folder does not matter. An entry that
    // cannot be examined, such as one just deleted, counts as normal.
    if (fstatat(dirfd(folder_), name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      return FILE_ATTRIBUTE_NORMAL;
    }
    if (S_ISLNK(info.st_mode)) return FILE_ATTRIBUTE_REPARSE_POINT;
    if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_NORMAL;
  }

  DIR* folder_;
  std::string mask_;
};

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
  if (pattern == nullptr || data == nullptr) return INVALID_HANDLE_VALUE;
  if (Kernel32CallFails(Kernel32Call::kFindFirstFileA)) return INVALID_HANDLE_VALUE;
  std::string_view text = pattern;
  size_t slash = text.rfind('/');
  std::string folder = slash == std::string_view::npos ? std::string(".")
                       : slash == 0                    ? std::string("/")
                                                       : std::string(text.substr(0, slash));
  std::string mask(slash == std::string_view::npos ? text : text.substr(slash + 1));
  DIR* handle = opendir(folder.c_str());
  if (handle == nullptr) return INVALID_HANDLE_VALUE;
  auto listing = std::make_shared<FolderListing>(handle, mask);
  // Without a match the listing is dropped here, and its destructor closes the folder.
  if (!listing->Next(data)) return INVALID_HANDLE_VALUE;
  return OpenKernelHandle(std::move(listing));
}

bool FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
  auto listing = std::dynamic_pointer_cast<FolderListing>(KernelObjectOf(find));
  return listing != nullptr && data != nullptr && listing->Next(data);
}

bool FindClose(HANDLE find) {
  // The kind is checked first so that the handle of another object, such as an event, is not
  // closed.
  if (std::dynamic_pointer_cast<FolderListing>(KernelObjectOf(find)) == nullptr) return false;
  return CloseHandle(find);
}
