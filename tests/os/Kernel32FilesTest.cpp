/*
 * Checks the Win32-style file calls against a real temporary folder, comparing their results with
 * what std::filesystem and stat see. The tests cover making, removing, moving and listing entries,
 * buffer length rules, and failures injected into chosen calls. Injected failures and the folder
 * flush counter live outside the fixture, so the fixture clears the former after each test and
 * tests compare the latter with an earlier reading.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/Files.h"
#include "os/kernel32/FindFile.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry of a listing with its attributes.
std::map<std::string, uint32_t> List(const std::string& pattern) {
  // The map makes the result independent of the order in which the folder yields its entries. It
  // stays empty when the search cannot start, so callers see a failed search and one without
  // matches alike.
  std::map<std::string, uint32_t> entries;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  // FindFirstFileA has already filled in the first entry, so it is stored before FindNextFileA
  // overwrites the structure.
  do {
    entries[data.cFileName] = data.dwFileAttributes;
  } while (FindNextFileA(find, &data));
  EXPECT_TRUE(FindClose(find));
  return entries;
}

class Kernel32Files : public ::testing::Test {
 protected:
  // A failure that a test armed but did not use up would otherwise hit the next test in this
  // process.
  void TearDown() override { ResetKernel32FailuresForTesting(); }
  TempDir dir_;
};

}  // namespace

TEST_F(Kernel32Files, FoldersAreMadeOnceAndRemovedOnlyWhenEmpty) {
  const std::string folder = dir_.File("a");
  EXPECT_TRUE(CreateDirectoryA(folder.c_str()));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(CreateDirectoryA(folder.c_str()));  // exists already
  // Only the last part of a path is created; a missing parent makes the call fail.
  EXPECT_FALSE(CreateDirectoryA(dir_.File("missing/b").c_str()));

  WriteText(folder + "/f", "x");
  // Each call refuses the wrong kind of entry: a folder with content, a file given as a folder,
  // and a folder given as a file. The file has to go before the folder can.
  EXPECT_FALSE(RemoveDirectoryA(folder.c_str()));
  EXPECT_FALSE(RemoveDirectoryA((folder + "/f").c_str()));
  EXPECT_FALSE(DeleteFileA(folder.c_str()));
  EXPECT_TRUE(DeleteFileA((folder + "/f").c_str()));
  EXPECT_FALSE(DeleteFileA((folder + "/f").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(folder.c_str()));
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(Kernel32Files, NewFoldersFollowTheUmask) {
  // The mask takes bits away from 0777: 0777 without 027 leaves 0750, which is checked below.
  mode_t old = umask(027);
  const std::string folder = dir_.File("masked");
  EXPECT_TRUE(CreateDirectoryA(folder.c_str()));
  // The umask belongs to the whole process, so it is put back before the first ASSERT, which could
  // leave the test early.
  umask(old);
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0750u);
}

TEST_F(Kernel32Files, SymbolicLinksAreRemovedThemselvesNeverTheirTargets) {
  const std::string target = dir_.File("target");
  fs::create_directory(target);
  WriteText(target + "/keep", "k");
  fs::create_directory_symlink(target, dir_.File("folderLink"));
  fs::create_symlink(target + "/keep", dir_.File("fileLink"));

  // A link to a folder counts as a file here: RemoveDirectoryA refuses it and DeleteFileA unlinks
  // it.
  EXPECT_FALSE(RemoveDirectoryA(dir_.File("folderLink").c_str()));
  EXPECT_TRUE(DeleteFileA(dir_.File("folderLink").c_str()));
  EXPECT_TRUE(DeleteFileA(dir_.File("fileLink").c_str()));
  // symlink_status looks at the link itself; a plain exists would follow it and report on the
  // target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_.File("folderLink"))));
  EXPECT_EQ(ReadText(target + "/keep"), "k");
}

TEST_F(Kernel32Files, MoveReplacesTheTargetInOneStep) {
  const std::string from = dir_.File("new");
  const std::string to = dir_.File("old");
  WriteText(from, "new");
  WriteText(to, "old");
  // Flags of 0 forbid replacing, and the refused move must leave both files as they were.
  EXPECT_FALSE(MoveFileExA(from.c_str(), to.c_str(), 0));  // no replacing asked for
  EXPECT_EQ(ReadText(to), "old");
  EXPECT_TRUE(fs::exists(from));
  EXPECT_TRUE(MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadText(to), "new");
  EXPECT_FALSE(fs::exists(from));

  WriteText(from, "again");
  EXPECT_TRUE(MoveFileExA(from.c_str(), dir_.File("fresh").c_str(), 0));
  EXPECT_EQ(ReadText(dir_.File("fresh")), "again");
}

TEST_F(Kernel32Files, OpenFileWithExistFindsFilesButNotFolders) {
  WriteText(dir_.File("f"), "");
  EXPECT_NE(OpenFile(dir_.File("f").c_str(), OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(OpenFile(dir_.Path().c_str(), OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(OpenFile(dir_.File("none").c_str(), OF_EXIST), HFILE_ERROR);
  // Opening a named pipe for reading normally waits for a writer, so an existence check that did
  // so would hang here.
  ASSERT_EQ(mkfifo(dir_.File("fifo").c_str(), 0600), 0);
  EXPECT_NE(OpenFile(dir_.File("fifo").c_str(), OF_EXIST), HFILE_ERROR);  // does not block
}

TEST_F(Kernel32Files, ListingReportsEveryEntryWithItsKind) {
  fs::create_directory(dir_.File("sub"));
  WriteText(dir_.File("file.txt"), "x");
  WriteText(dir_.File("noext"), "x");
  // The link points to a folder, yet the listing must describe the link and not what it leads to.
  fs::create_directory_symlink(dir_.File("sub"), dir_.File("link"));

  std::map<std::string, uint32_t> all = List(dir_.File("*.*"));
  std::map<std::string, uint32_t> expected = {
      {".", FILE_ATTRIBUTE_DIRECTORY},   {"..", FILE_ATTRIBUTE_DIRECTORY},
      {"sub", FILE_ATTRIBUTE_DIRECTORY}, {"file.txt", FILE_ATTRIBUTE_NORMAL},
      {"noext", FILE_ATTRIBUTE_NORMAL},  {"link", FILE_ATTRIBUTE_REPARSE_POINT},
  };
  EXPECT_EQ(all, expected);
  // As on Windows, "*.*" also matches names without a dot, such as "noext", so both patterns give
  // the same listing.
  EXPECT_EQ(List(dir_.File("*")), expected);

  std::map<std::string, uint32_t> text = List(dir_.File("*.txt"));
  EXPECT_EQ(text.size(), 1u);
  EXPECT_TRUE(text.count("file.txt"));
}

TEST_F(Kernel32Files, ListingFailsCleanly) {
  WIN32_FIND_DATAA data;
  EXPECT_EQ(FindFirstFileA(dir_.File("none/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
  // The folder exists here but nothing matches, which fails in the same way as a missing folder
  // does above.
  EXPECT_EQ(FindFirstFileA(dir_.File("*.none").c_str(), &data), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindNextFileA(INVALID_HANDLE_VALUE, &data));
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(CloseHandle(nullptr));
}

TEST_F(Kernel32Files, CurrentFolderAndModuleAnswerLikeTheOriginalCalls) {
  char buffer[MAX_PATH];
  uint32_t length = GetCurrentDirectoryA(MAX_PATH, buffer);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::string(buffer, length), fs::current_path().string());
  char small[2];
  // On success the length leaves out the closing zero, but a buffer that is too small gets the
  // size needed with it: a path of 10 characters gives 10, then 11.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), length + 1);

  length = GetModuleFileNameA(buffer, MAX_PATH);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::string(buffer, length), fs::read_symlink("/proc/self/exe").string());
  // This call cuts the path short instead of asking for more room: two bytes hold one character
  // and the zero, and the result is 1.
  EXPECT_EQ(GetModuleFileNameA(small, sizeof small), 1u);
  EXPECT_EQ(small[1], '\0');
}

TEST_F(Kernel32Files, InjectedFailuresHitOnlyTheNamedCallsAndRunOut) {
  // The count of 2 makes exactly the next two calls fail; the third one creates the folder.
  FailKernel32CallForTesting(Kernel32Call::kCreateDirectoryA, 2);
  EXPECT_FALSE(CreateDirectoryA(dir_.File("a").c_str()));
  EXPECT_FALSE(CreateDirectoryA(dir_.File("a").c_str()));
  EXPECT_FALSE(fs::exists(dir_.File("a")));
  EXPECT_TRUE(CreateDirectoryA(dir_.File("a").c_str()));

  WriteText(dir_.File("f"), "x");
  FailKernel32CallForTesting(Kernel32Call::kMoveFileExA);
  EXPECT_FALSE(MoveFileExA(dir_.File("f").c_str(), dir_.File("g").c_str(), 1));
  EXPECT_TRUE(fs::exists(dir_.File("f")));
  FailKernel32CallForTesting(Kernel32Call::kFindFirstFileA);
  // The single armed failure is used up by this listing, so the same listing on the next line
  // works.
  EXPECT_TRUE(List(dir_.File("*.*")).empty());
  EXPECT_FALSE(List(dir_.File("*.*")).empty());

  FailKernel32CallForTesting(Kernel32Call::kGetCurrentDirectoryA);
  char buffer[MAX_PATH];
  EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), 0u);
  ResetKernel32FailuresForTesting();
  FailKernel32CallForTesting(Kernel32Call::kDeleteFileA);
  // Resetting drops the failure armed just before, so the real delete below goes through.
  ResetKernel32FailuresForTesting();
  EXPECT_TRUE(DeleteFileA(dir_.File("f").c_str()));
}

// Without hard links (as on some removable and network file systems) a move that must
// not replace still moves, and still never replaces.
TEST_F(Kernel32Files, MovingWithoutReplacingNeedsNoHardLinks) {
  const std::string from = dir_.File("from");
  WriteText(from, "moved");
  WriteText(dir_.File("taken"), "kept");
  // One failure for each of the two moves below, the refused one and the one that succeeds.
  FailKernel32CallForTesting(Kernel32Call::kHardLink, 2);
  EXPECT_FALSE(MoveFileExA(from.c_str(), dir_.File("taken").c_str(), 0));
  EXPECT_EQ(ReadText(dir_.File("taken")), "kept");
  EXPECT_TRUE(MoveFileExA(from.c_str(), dir_.File("free").c_str(), 0));
  EXPECT_EQ(ReadText(dir_.File("free")), "moved");
  EXPECT_FALSE(fs::exists(from));
}

TEST_F(Kernel32Files, WriteThroughFlushesTheFolderOfTheNewName) {
  WriteText(dir_.File("a"), "a");
  // The counter is not reset between tests, so only its growth from here means anything.
  const int before = FolderFlushCountForTesting();
  ASSERT_TRUE(
      MoveFileExA(dir_.File("a").c_str(), dir_.File("b").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(FolderFlushCountForTesting(), before);
  ASSERT_TRUE(MoveFileExA(dir_.File("b").c_str(), dir_.File("c").c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(FolderFlushCountForTesting(), before + 1);
  fs::create_directories(dir_.File("sub"));
  // Moving between folders changes the old and the new one, adding two flushes: before + 1 becomes
  // before + 3.
  ASSERT_TRUE(
      MoveFileExA(dir_.File("c").c_str(), dir_.File("sub/d").c_str(), MOVEFILE_WRITE_THROUGH));
  EXPECT_EQ(FolderFlushCountForTesting(), before + 3);  // both folders changed
  EXPECT_FALSE(FlushFolderOf(dir_.File("missing/x").c_str()));
}
