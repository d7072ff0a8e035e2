/*
 * Works out three nested folder paths on demand, keeps them behind one mutex, and creates, empties
 * and measures what lies on disk. The public getters take the lock and then call the helpers
 * ending in Locked, which build on one another: temp needs game, game needs data. Those helpers
 * must not lock again, because std::mutex is not recursive. An empty cached string means "not
 * built yet".
 */
#include "core/storage/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "core/properties/GlobalVariables.h"
#include "core/storage/FileNames.h"
#include "os/kernel32/FindFile.h"
#include "os/shell32/KnownFolder.h"

namespace {

// Built on first use from the host thread and the loader thread alike.
struct FolderCache {
  std::mutex mutex;
  std::string data;
  std::string game;
  std::string temp;
};

FolderCache& Cache() {
  static FolderCache cache;
  return cache;
}

bool UserDataFolder(std::string& folder) {
  char path[MAX_PATH];
  if (!SHGetSpecialFolderPathA(path, CSIDL_COMMON_APPDATA)) return false;
  folder = path;
  return true;
}

std::string BuildDataFolder() {
  std::string common;
  if (UserDataFolder(common)) {
    if (common.empty() || common.back() != '/') common += '/';
    std::string folder = common + "Olvex/Games";
    CreateDirectoryPath(folder);
    return folder;
  }
  std::string fallback = GetModuleFolder();
  if (fallback.empty()) fallback = GetCurrentDir();
  // An empty result would make the later data + "/" + name start at the file-system root, and
  // would look unbuilt to the cache.
  return fallback.empty() ? "." : fallback;
}

std::string BuildGameFolder(const std::string& data) {
  std::string common;
  std::string name = GlobalVariables::GetGameName();
  // Runs with the cache lock held, so reading the name must not call back into the folder getters.
  if (!UserDataFolder(common) || name.empty()) return data;
  std::string folder = data + "/" + name;
  CreateDirectoryA(folder.c_str());
  return folder;
}

// The reference points into the shared cache; callers copy the string while they still hold the
// lock.
std::string& Built(std::string& cached, std::string (*build)()) {
  if (cached.empty()) cached = build();
  return cached;
}

std::string DataLocked() { return Built(Cache().data, BuildDataFolder); }

std::string GameLocked() {
  return Built(Cache().game, [] { return BuildGameFolder(DataLocked()); });
}

std::string TempLocked() {
  return Built(Cache().temp, [] {
    std::string folder = GameLocked() + "/_temp";
    CreateDirectoryA(folder.c_str());
    return folder;
  });
}

// The last part of a path: the name a folder would be deleted by.
std::string LastPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string GetCurrentDir() {
  char path[MAX_PATH];
  uint32_t length = GetCurrentDirectoryA(MAX_PATH, path);
  // A length of MAX_PATH or more means the buffer was too small, so its content is not used.
  if (length == 0 || length >= MAX_PATH) return std::string();
  return std::string(path, length);
}

std::string GetModuleFolder() {
  char path[MAX_PATH];
  uint32_t length = GetModuleFileNameA(path, MAX_PATH);
  if (length == 0) return std::string();
  std::string file(path, length);
  size_t slash = file.rfind('/');
  // "/opt/quiz/app" gives "/opt/quiz"; "/app" gives an empty string, which sends BuildDataFolder
  // on to the current folder.
  return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string GetDataFolder() {
  std::lock_guard<std::mutex> lock(Cache().mutex);
  return DataLocked();
}

std::string GetGameFolder() {
  std::lock_guard<std::mutex> lock(Cache().mutex);
  return GameLocked();
}

std::string GetGameTempDir() {
  std::lock_guard<std::mutex> lock(Cache().mutex);
  return TempLocked();
}

std::string GetGameTempDirIfKnown() {
  std::lock_guard<std::mutex> lock(Cache().mutex);
  return Cache().game.empty() ? std::string() : TempLocked();
}

void ResetFolderCacheForTesting() {
  FolderCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.data.clear();
  cache.game.clear();
  cache.temp.clear();
}

void CreateDirectoryPath(const std::string& path) {
  if (path.empty() || HoldsZeroByte(path)) return;
  // Anything already there ends the walk: a folder is what was asked for, and over a
  // file no folder can be made.
  struct stat info;
  if (lstat(path.c_str(), &info) == 0) return;
  size_t slash = path.rfind('/');
  // The recursion ends at a leading slash: "/a/b" first handles "/a", whose only slash is at 0,
  // then creates "/a/b".
  if (slash != std::string::npos && slash >= 1) CreateDirectoryPath(path.substr(0, slash));
  CreateDirectoryA(path.c_str());
}

void DeleteDirectory(const std::string& path) {
  if (path.size() < 2 || HoldsZeroByte(path)) return;
  std::string last = LastPart(path);
  // Emptying "a/.." would empty the folder that holds "a".
  if (last.empty() || last == "." || last == "..") return;
  // A folder given as a link is removed as a link: its target is not ours to empty.
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    DeleteFileA(path.c_str());
    return;
  }
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((path + "/*.*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = entry.cFileName;
    // In a do-while loop, continue jumps to the FindNextFileA test, so skipped entries still
    // advance the search.
    if (name == "." || name == "..") continue;
    std::string inner = path + "/" + name;
    // A link to a folder counts as a file here, so the link goes and its target keeps its content.
    bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                    (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    if (isFolder) {
      DeleteDirectory(inner);
    } else {
      DeleteFileA(inner.c_str());
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  // Succeeds on an empty folder only, so an entry that could not be deleted keeps its parents too.
  RemoveDirectoryA(path.c_str());
}

int64_t GetFileLength(const std::string& path) {
  // Never opened: opening a named pipe would wait for a writer.
  struct stat info;
  // Unlike the lstat calls above, stat follows links: a link to a plain file answers with the
  // target's length.
  if (HoldsZeroByte(path) || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  // Unreadable files have no length to give either.
  if (access(path.c_str(), R_OK) != 0) return 0;
  return info.st_size > 0 ? static_cast<int64_t>(info.st_size) : 0;
}

bool ShareWithLocalUsers(const std::string& path) {
  struct stat info;
  // With lstat, a link whose target is gone still counts as existing.
  return !HoldsZeroByte(path) && lstat(path.c_str(), &info) == 0;
}
