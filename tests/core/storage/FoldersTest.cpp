#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "core/properties/GlobalVariables.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/Folders.h"
#include "core/storage/LogFile.h"
#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/Files.h"
#include "os/kernel32/Mutex.h"
#include "os/shell32/KnownFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Gives the game its name for the folders (the name is fixed for the process once set).
class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalVariables::Create();
    Ref<PropertyValue> name(new PropertyValue("GAME_NAME", "Orbquiz", Typing::Typed));
    GlobalVariables::StoreString(name.get());
    ResetFolderCacheForTesting();
  }
  void TearDown() override {
    FailFolderLookupForTesting(false);
    ResetKernel32FailuresForTesting();
    ResetFolderCacheForTesting();
    GlobalVariables::ReleaseInstance();
  }
};

// Runs with another current folder and restores the old one.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& path) : old_(fs::current_path()) {
    fs::current_path(path);
  }
  ~ScopedCurrentFolder() { fs::current_path(old_); }

 private:
  fs::path old_;
};

}  // namespace

TEST_F(FoldersTest, GameFoldersLieUnderTheUserDataFolderAndAreMade) {
  const std::string data = std::string(std::getenv("XDG_DATA_HOME")) + "/Olvex/Games";
  EXPECT_EQ(GetDataFolder(), data);
  EXPECT_EQ(GetGameFolder(), data + "/Orbquiz");
  EXPECT_EQ(GetGameTempDir(), data + "/Orbquiz/_temp");
  EXPECT_TRUE(fs::is_directory(data + "/Orbquiz/_temp"));

  // Once built, the folders come from the cache without touching the disk.
  fs::remove_all(data);
  EXPECT_EQ(GetGameTempDir(), data + "/Orbquiz/_temp");
  EXPECT_EQ(GetDataFolder(), data);
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(FoldersTest, WithoutAUserDataFolderTheProgramsFolderServes) {
  FailFolderLookupForTesting(true);
  const std::string module = GetModuleFolder();
  ASSERT_FALSE(module.empty());
  const bool hadTemp = fs::exists(module + "/_temp");
  EXPECT_EQ(GetDataFolder(), module);
  EXPECT_EQ(GetGameFolder(), module);
  EXPECT_EQ(GetGameTempDir(), module + "/_temp");
  if (!hadTemp) fs::remove(module + "/_temp");
}

TEST_F(FoldersTest, WithoutAnyFolderTheCurrentFolderServesNeverTheRoot) {
  TempDir current;
  ScopedCurrentFolder inside(current.Path());
  FailFolderLookupForTesting(true);
  FailKernel32CallForTesting(Kernel32Call::kGetModuleFileNameA);
  EXPECT_EQ(GetDataFolder(), fs::current_path().string());

  ResetFolderCacheForTesting();
  FailKernel32CallForTesting(Kernel32Call::kGetModuleFileNameA);
  FailKernel32CallForTesting(Kernel32Call::kGetCurrentDirectoryA);
  EXPECT_EQ(GetDataFolder(), ".");
  EXPECT_EQ(GetGameTempDir(), "./_temp");
  EXPECT_TRUE(fs::is_directory(current.File("_temp")));
}

TEST_F(FoldersTest, CurrentAndProgramFolders) {
  EXPECT_EQ(GetCurrentDir(), fs::current_path().string());
  EXPECT_EQ(GetModuleFolder(), fs::read_symlink("/proc/self/exe").parent_path().string());
  FailKernel32CallForTesting(Kernel32Call::kGetCurrentDirectoryA);
  EXPECT_EQ(GetCurrentDir(), "");
  FailKernel32CallForTesting(Kernel32Call::kGetModuleFileNameA);
  EXPECT_EQ(GetModuleFolder(), "");
}

TEST_F(FoldersTest, CreateDirectoryPathMakesEveryMissingLevel) {
  TempDir dir;
  CreateDirectoryPath(dir.File("one/two/three"));
  EXPECT_TRUE(fs::is_directory(dir.File("one/two/three")));
  CreateDirectoryPath(dir.File("one/two/three"));  // existing: nothing changes
  EXPECT_TRUE(fs::is_directory(dir.File("one/two/three")));

  WriteText(dir.File("file"), "x");
  CreateDirectoryPath(dir.File("file"));
  EXPECT_TRUE(fs::is_regular_file(dir.File("file")));
  CreateDirectoryPath(dir.File("file/below"));  // fails quietly
  EXPECT_FALSE(fs::exists(dir.File("file/below")));

  ScopedCurrentFolder inside(dir.Path());
  CreateDirectoryPath("rel/a");
  EXPECT_TRUE(fs::is_directory(dir.File("rel/a")));
}

TEST_F(FoldersTest, DeleteDirectoryRemovesTheTreeButNeverFollowsLinks) {
  TempDir dir;
  const std::string outside = dir.File("outside");
  fs::create_directories(outside + "/deep");
  WriteText(outside + "/deep/precious", "p");
  const std::string tree = dir.File("tree");
  fs::create_directories(tree + "/a/b");
  WriteText(tree + "/f1", "1");
  WriteText(tree + "/a/f2", "2");
  WriteText(tree + "/a/b/f3", "3");
  fs::create_directory_symlink(outside, tree + "/a/folderLink");
  fs::create_symlink(outside + "/deep/precious", tree + "/fileLink");

  DeleteDirectory(tree);
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  EXPECT_TRUE(fs::exists(outside + "/deep/precious"));

  // The folder to delete may itself be a link (a player's save-game folder): only the
  // link goes.
  const std::string linkedTree = dir.File("linkedTree");
  fs::create_directory_symlink(outside, linkedTree);
  DeleteDirectory(linkedTree);
  EXPECT_FALSE(fs::exists(fs::symlink_status(linkedTree)));
  EXPECT_TRUE(fs::exists(outside + "/deep/precious"));
}

TEST_F(FoldersTest, DeleteDirectoryGoesOnPastWhatCannotBeDeleted) {
  TempDir dir;
  const std::string tree = dir.File("tree");
  fs::create_directories(tree + "/sub");
  for (const char* name : {"/a", "/b", "/sub/c"}) WriteText(tree + name, "x");
  FailKernel32CallForTesting(Kernel32Call::kDeleteFileA);
  DeleteDirectory(tree);
  // One file stayed, so its folder stayed; everything else is gone.
  int left = 0;
  for (const auto& entry : fs::recursive_directory_iterator(tree)) {
    if (entry.is_regular_file()) ++left;
  }
  EXPECT_EQ(left, 1);
  DeleteDirectory(tree);
  EXPECT_FALSE(fs::exists(tree));
}

TEST_F(FoldersTest, DeleteDirectoryLeavesPathsEndingInDotsOrSlashAlone) {
  TempDir dir;
  const std::string folder = dir.File("players/savegames");
  fs::create_directories(folder);
  WriteText(folder + "/keep", "k");
  for (const std::string& path :
       {folder + "/..", folder + "/.", folder + "/", dir.File("players/savegames/x/.."),
        std::string("/"), std::string("."), std::string("")}) {
    DeleteDirectory(path);
    EXPECT_TRUE(fs::exists(folder + "/keep")) << path;
  }
  DeleteDirectory(dir.File("missing"));  // nothing to list: nothing happens
}

TEST_F(FoldersTest, FileLengthIsSixtyFourBitAndZeroForNonFiles) {
  TempDir dir;
  WriteText(dir.File("five"), "12345");
  WriteText(dir.File("empty"), "");
  EXPECT_EQ(GetFileLength(dir.File("five")), 5);
  EXPECT_EQ(GetFileLength(dir.File("empty")), 0);
  EXPECT_EQ(GetFileLength(dir.File("missing")), 0);
  EXPECT_EQ(GetFileLength(dir.Path()), 0);
  const int64_t big = int64_t{5} << 30;  // sparse: takes no space
  { std::ofstream(dir.File("big"), std::ios::binary); }
  ASSERT_EQ(truncate(dir.File("big").c_str(), big), 0);
  EXPECT_EQ(GetFileLength(dir.File("big")), big);
}

TEST_F(FoldersTest, SharingWidensNoPermissions) {
  TempDir dir;
  WriteText(dir.File("saved"), "x");
  ASSERT_EQ(chmod(dir.File("saved").c_str(), 0600), 0);
  EXPECT_TRUE(ShareWithLocalUsers(dir.File("saved")));
  struct stat info;
  ASSERT_EQ(stat(dir.File("saved").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(ShareWithLocalUsers(dir.File("missing")));
}

TEST_F(FoldersTest, LogFileHoldsTheGamesNamedLoggingMutex) {
  LogFile& log = LogFile::Instance();
  EXPECT_EQ(&LogFile::Instance(), &log);
  ASSERT_NE(log.Mutex(), nullptr);
  const std::string name = GlobalVariables::GetGameName() + "_LOGGING_MUTEXNAME";
  HANDLE same = CreateMutexA(name.c_str());
  ASSERT_EQ(WaitForSingleObject(log.Mutex(), 0), WAIT_OBJECT_0);
  std::thread other([&] { EXPECT_EQ(WaitForSingleObject(same, 0), WAIT_TIMEOUT); });
  other.join();
  EXPECT_TRUE(ReleaseMutex(same));
  CloseHandle(same);
}

// A zero byte cuts the path short at every C call: "dir\0/x" would be "dir" itself.
TEST_F(FoldersTest, PathsHoldingAZeroByteAreRefused) {
  TempDir dir;
  WriteText(dir.File("kept"), "data");
  fs::create_directories(dir.File("tree/inner"));
  const std::string cut = dir.File("tree") + std::string(1, '\0') + "/inner";
  DeleteDirectory(cut);
  EXPECT_TRUE(fs::exists(dir.File("tree/inner")));
  CreateDirectoryPath(dir.File("new") + std::string(1, '\0') + "x");
  EXPECT_FALSE(fs::exists(dir.File("new")));
  EXPECT_EQ(GetFileLength(dir.File("kept") + std::string(1, '\0') + ".x"), 0);
  EXPECT_FALSE(WriteFileAtomically(dir.File("kept") + std::string(1, '\0') + ".x", "other"));
  EXPECT_EQ(GetFileLength(dir.File("kept")), 4);
}

// An existing folder ends the walk up: nothing above it is ever asked to be made.
TEST_F(FoldersTest, CreateDirectoryPathStopsAtTheFirstFolderThatExists) {
  TempDir dir;
  // The one call that may fail is the only one made, for the missing folder.
  FailKernel32CallForTesting(Kernel32Call::kCreateDirectoryA, 1);
  CreateDirectoryPath(dir.File("a"));
  EXPECT_FALSE(fs::exists(dir.File("a")));
  CreateDirectoryPath(dir.File("a"));
  EXPECT_TRUE(fs::is_directory(dir.File("a")));
}

// A named pipe at a data path never keeps start-up waiting for a writer.
TEST_F(FoldersTest, NamedPipesAreNeverWaitedOn) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  EXPECT_EQ(RunInChild([&] { return static_cast<int>(GetFileLength(dir.File("pipe"))); }, 5), 0);
}

// What a save killed between its write and its rename leaves is removed later, unless
// its writer still runs.
TEST_F(FoldersTest, StaleTemporariesOfEndedWritersAreRemoved) {
  TempDir dir;
  const std::string ended = std::to_string(EndedProcessId());
  const std::string running = std::to_string(getpid());
  const std::vector<std::string> stale = {"list.~" + ended + "-0-0", "a.plr.!.~" + ended + "-12-3"};
  const std::vector<std::string> kept = {"list", "list.~" + running + "-0-0", "list.~x-0-0",
                                         "list.~" + ended + "-0", "list.damaged"};
  for (const auto& name : stale) WriteText(dir.File(name), "old");
  for (const auto& name : kept) WriteText(dir.File(name), "keep");
  fs::create_directories(dir.File("folder.~" + ended + "-0-0"));
  EXPECT_EQ(RemoveStaleTemporaries(dir.Path()), 2);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.File(name))) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.File(name))) << name;
  EXPECT_TRUE(fs::exists(dir.File("folder.~" + ended + "-0-0")));
}

TEST_F(FoldersTest, ReplacingAFileFlushesItsFolder) {
  TempDir dir;
  const int before = FolderFlushCountForTesting();
  ASSERT_TRUE(WriteFileAtomically(dir.File("saved"), "one"));
  EXPECT_EQ(FolderFlushCountForTesting(), before + 1);
}

// One line a event, in the game's temporary folder, of bounded size.
TEST_F(FoldersTest, TheLogKeepsOneLineAnEventAndStaysSmall) {
  EXPECT_EQ(LogFile::Path(), "");  // the game folder is not known yet
  LogEvent("waiting event");
  GetGameFolder();
  fs::remove(LogFile::Path());
  fs::remove(LogFile::OldPath());
  EXPECT_EQ(LogFile::Path(), GetGameTempDir() + "/log.txt");
  LogEvent("first event");
  LogEvent("second\nevent");
  std::ifstream in(LogFile::Path());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Lines other tests of this process left waiting may come first.
  ASSERT_GE(lines.size(), 3u);
  lines.erase(lines.begin(), lines.end() - 3);
  EXPECT_EQ(lines[0].substr(20), " waiting event");
  EXPECT_EQ(lines[1].substr(20), " first event");
  EXPECT_EQ(lines[2].substr(20), " second event");
  EXPECT_EQ(lines[0][4], '-');  // 2026-01-02T03:04:05Z
  EXPECT_EQ(lines[0][19], 'Z');

  const std::string filler(1000, 'x');
  for (size_t i = 0; i < 3 * LogFile::kSizeLimit / filler.size(); ++i) LogEvent(filler);
  EXPECT_LE(fs::file_size(LogFile::Path()), LogFile::kSizeLimit);
  EXPECT_LE(fs::file_size(LogFile::OldPath()), LogFile::kSizeLimit);
  EXPECT_GT(fs::file_size(LogFile::OldPath()), LogFile::kSizeLimit / 2);
  fs::remove(LogFile::Path());
  fs::remove(LogFile::OldPath());
}
