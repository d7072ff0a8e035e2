#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/storage/MediaArchive.h"
#include "core/storage/ReadFileBytes.h"
#include "core/storage/StorageMode.h"
#include "tests/core/storage/ZipFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/TempDir.h"

using namespace zipfixtures;

namespace {

// The buffer's bytes, checking the zero byte after them.
std::string BytesOf(const DataBuffer& buffer) {
  EXPECT_EQ(buffer.Data()[buffer.Size()], 0);
  return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

// A game folder as the process's current folder: "media.dat" with plain and
// scrambled members, and plain and scrambled disk files beside it.
class ReadFileBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_.File("src/Media/Plain.txt"), "archive plain");
    WriteFile(dir_.File("src/media/secret.txt.!"), Scrambled("archive scrambled"));
    WriteFile(dir_.File("src/media/big.txt"), std::string(300000, 'b'));
    ASSERT_TRUE(Zip(dir_.File("src"), "../media.dat", "-9",
                    {"Media/Plain.txt", "media/secret.txt.!", "media/big.txt"}));
    WriteFile(dir_.File("media/plain.txt"), "disk plain");
    WriteFile(dir_.File("media/disk.txt"), "disk only");
    WriteFile(dir_.File("media/hidden.txt.!"), Scrambled("disk scrambled"));
    WriteFile(dir_.File("media/empty.txt"), "");
    WriteFile(dir_.File("media/one.txt"), "1");
    std::filesystem::create_directories(dir_.File("media/folder.txt"));
  }
  void TearDown() override {
    MediaArchive::ReleaseInstance();
    DefaultStorageMode = kStorageScrambledArchive;
  }

  // The file's bytes, or "<failed>" when ReadFileBytes reports failure.
  static std::string Read(const std::string& name, StorageMode mode) {
    DataBuffer buffer;
    if (ReadFileBytes(name, buffer, mode)) return "<failed>";
    return BytesOf(buffer);
  }

  TempDir dir_;
  ScopedCurrentFolder inside_{dir_.Path()};
};

}  // namespace

TEST_F(ReadFileBytesTest, CreateTakesTheArchiveInTheCurrentFolderWhenThere) {
  for (auto [name, mode] :
       std::vector<std::pair<std::string, StorageMode>>{{"", 1}, {"other.zip", 3}, {"", 0}}) {
    MediaArchive* archive = MediaArchive::Create(name, mode);
    EXPECT_EQ(MediaArchive::Instance(), archive);
    EXPECT_EQ(archive->GetName(), "media.dat");
    EXPECT_EQ(DefaultStorageMode.load(), kStoragePlainArchive);
    EXPECT_FALSE(archive->IsOpen());  // opened by the first look-up
  }
  std::filesystem::remove(dir_.File("media.dat"));
  MediaArchive::Create("", kStoragePlainDisk);
  EXPECT_EQ(MediaArchive::Instance()->GetName(), "");
  EXPECT_EQ(DefaultStorageMode.load(), kStoragePlainDisk);
  MediaArchive::Create("", kStorageDefault);
  EXPECT_EQ(DefaultStorageMode.load(), kStorageScrambledArchive);
  std::filesystem::create_directory(dir_.File("media.dat"));  // a folder is no archive
  MediaArchive::Create("", kStoragePlainDisk);
  EXPECT_EQ(DefaultStorageMode.load(), kStoragePlainDisk);
  MediaArchive::ReleaseInstance();
  EXPECT_FALSE(MediaArchive::Exists());
}

TEST_F(ReadFileBytesTest, CreateKeepsTheGivenNameAndModeWithoutTheArchive) {
  EXPECT_EQ(MediaArchive::Create("", kStoragePlainDisk)->GetName(), "media.dat");
  EXPECT_EQ(DefaultStorageMode.load(), kStoragePlainArchive);
  std::filesystem::remove(dir_.File("media.dat"));
  EXPECT_EQ(MediaArchive::Create("other.zip", kStorageScrambledDisk)->GetName(), "other.zip");
  EXPECT_EQ(DefaultStorageMode.load(), kStorageScrambledDisk);
}

TEST_F(ReadFileBytesTest, TheDefaultModeNeedsTheArchiveObject) {
  EXPECT_EQ(ResolveStorageMode(kStorageDefault), kStoragePlainDisk);
  EXPECT_EQ(StorageFileName(kStorageDefault, "a.xml"), "a.xml");
  EXPECT_EQ(StorageFileName(kStorageScrambledDisk, "a.xml"), "a.xml.!");
  EXPECT_EQ(StorageFileName(kStorageScrambledArchive, "a.xml"), "a.xml.!");
  EXPECT_EQ(StorageFileName(kStoragePlainArchive, "a.xml"), "a.xml");
  EXPECT_EQ(Read("media/plain.txt", kStorageDefault), "disk plain");

  std::filesystem::remove(dir_.File("media.dat"));
  MediaArchive::Create("", kStorageDefault);  // default 4
  EXPECT_EQ(ResolveStorageMode(kStorageDefault), kStorageScrambledArchive);
  EXPECT_EQ(StorageFileName(kStorageDefault, "a.xml"), "a.xml.!");
  EXPECT_EQ(ResolveStorageMode(kStoragePlainDisk), kStoragePlainDisk);
}

TEST_F(ReadFileBytesTest, EveryModeReadsFromItsOwnPlace) {
  MediaArchive::Create("", kStoragePlainDisk);  // finds media.dat: default 2
  struct Case {
    const char* name;
    StorageMode mode;
    std::string expected;
  } cases[] = {
      {"media\\PLAIN.txt", kStorageDefault, "archive plain"},
      {"media//plain.TXT", kStoragePlainArchive, "archive plain"},
      {"media/secret.txt", kStorageScrambledArchive, "archive scrambled"},
      {"media/disk.txt", kStoragePlainArchive, "<failed>"},  // no fall-back to the disk
      {"media/secret.txt.!", kStoragePlainArchive, Scrambled("archive scrambled")},
      {"media/plain.txt", kStoragePlainDisk, "disk plain"},
      {"media\\\\disk.txt", kStoragePlainDisk, "disk only"},
      {"media/Disk.txt", kStoragePlainDisk, "<failed>"},  // disk names are case-exact
      {"media/hidden.txt", kStorageScrambledDisk, "disk scrambled"},
      {"media/disk.txt", kStorageScrambledDisk, "<failed>"},  // the plain file is not read
      {"media/one.txt", kStoragePlainDisk, "1"},
      {"media/empty.txt", kStoragePlainDisk, "<failed>"},
      {"media/folder.txt", kStoragePlainDisk, "<failed>"},
      {"media/missing.txt", kStoragePlainDisk, "<failed>"},
      {"media/plain.txt", 5, "<failed>"},
      {"media/plain.txt", -1, "<failed>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.name, c.mode), c.expected) << c.name << " in mode " << c.mode;
    // The length a read would give, known without the read.
    const size_t length = c.expected == "<failed>" ? 0 : c.expected.size();
    EXPECT_EQ(StoredFileLength(c.name, c.mode), length) << c.name << " in mode " << c.mode;
  }
  EXPECT_EQ(Read("media/big.txt", kStorageDefault), std::string(300000, 'b'));
  EXPECT_EQ(StoredFileLength("media/big.txt", kStorageDefault), 300000u);
}

TEST_F(ReadFileBytesTest, ArchiveModesFailWithoutTheArchiveObject) {
  for (StorageMode mode : {kStoragePlainArchive, kStorageScrambledArchive}) {
    EXPECT_EQ(Read("media/plain.txt", mode), "<failed>");
  }
}

TEST_F(ReadFileBytesTest, FailedReadsLeaveNoStaleBytes) {
  MediaArchive::Create("", kStoragePlainDisk);
  DataBuffer buffer;
  ASSERT_FALSE(ReadFileBytes("media/one.txt", buffer, kStoragePlainDisk));
  EXPECT_TRUE(ReadFileBytes("media/missing.txt", buffer, kStoragePlainDisk));
  EXPECT_EQ(BytesOf(buffer), "1");  // not found: untouched
  EXPECT_TRUE(ReadFileBytes("media/missing.txt", buffer, kStoragePlainArchive));
  EXPECT_EQ(BytesOf(buffer), "1");

  // A member found but damaged fails and leaves nothing behind.
  MediaArchive::ReleaseInstance();
  ASSERT_TRUE(Zip(dir_.File("src"), "../media.dat", "-0", {"Media/Plain.txt"}));
  ASSERT_TRUE(Patch(dir_.File("media.dat"), "archive plain", "archive PLAIN"));
  MediaArchive::Create("", kStoragePlainDisk);
  EXPECT_TRUE(ReadFileBytes("media/plain.txt", buffer, kStoragePlainArchive));
  EXPECT_EQ(buffer.Size(), 0u);
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(Read("media/secret.txt", kStorageScrambledArchive), "archive scrambled");
}

// Two threads read through the one archive at once, as the loader thread and the
// host thread do at start-up; each read must see its own member whole.
TEST_F(ReadFileBytesTest, ConcurrentReadsThroughTheArchiveStayWhole) {
  MediaArchive::Create("", kStoragePlainDisk);
  std::atomic<int> wrong{0};
  auto reader = [&](const char* name, StorageMode mode, const std::string& expected) {
    for (int i = 0; i < 60; ++i) {
      if (Read(name, mode) != expected) ++wrong;
    }
  };
  std::thread first(reader, "media/big.txt", kStoragePlainArchive, std::string(300000, 'b'));
  std::thread second(reader, "media/secret.txt", kStorageScrambledArchive, "archive scrambled");
  reader("media/plain.txt", kStorageDefault, "archive plain");
  first.join();
  second.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A named pipe in place of a data file or of the archive never keeps start-up waiting.
TEST_F(ReadFileBytesTest, NamedPipesAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(dir_.File("media/pipe.txt").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(dir_.File("pipe.dat").c_str(), 0600), 0);
  EXPECT_EQ(
      RunInChild([] { return Read("media/pipe.txt", kStoragePlainDisk) == "<failed>" ? 7 : 1; }, 5),
      7);
  EXPECT_EQ(RunInChild(
                [] {
                  MediaArchive archive("pipe.dat");
                  return archive.Locate("media/plain.txt") ? 1 : 7;
                },
                5),
            7);
}

TEST_F(ReadFileBytesTest, PathsHoldingAZeroByteAreRefused) {
  EXPECT_EQ(Read("media/plain.txt" + std::string(1, '\0') + ".x", kStoragePlainDisk), "<failed>");
}
