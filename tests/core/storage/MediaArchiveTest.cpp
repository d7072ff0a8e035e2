#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/storage/MediaArchive.h"
#include "tests/core/storage/ZipFixtures.h"
#include "tests/support/Shell.h"
#include "tests/support/TempDir.h"

using namespace zipfixtures;

namespace {

const std::string kReadme = "Hello, archive!\n";
const std::string kReadmeName = "Media/Text/Readme.TXT";
const std::string kBigName = "media/images/Big.bin";

std::string BigContent() {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i % 97) + "\n";
  return big;
}

uint32_t Crc(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// 2021-03-04 05:06:08 in the DOS date and time of a zip entry.
constexpr uint32_t kDosTime =
    ((2021u - 1980u) << 25) | (3u << 21) | (4u << 16) | (5u << 11) | (6u << 5) | (8u / 2);

// One stored member with mixed-case name and one deflated member, made by zip.
class MediaArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir_.File(kReadmeName), kReadme);
    WriteFile(dir_.File(kBigName), BigContent());
    ASSERT_TRUE(Zip(dir_.Path(), "stored.zip", "-0", {kReadmeName}));
    ASSERT_TRUE(Zip(dir_.Path(), "media.zip", "-9", {kBigName}));
    ASSERT_TRUE(Zip(dir_.Path(), "media.zip", "-0", {kReadmeName}));  // added as stored
  }

  // The whole member, or "<failed>".
  static std::string ReadMember(MediaArchive& archive, const std::string& name) {
    DataBuffer buffer;
    if (!archive.OpenEntry(name) || !archive.ReadAll(buffer)) return "<failed>";
    EXPECT_TRUE(archive.AtEndOfEntry());
    EXPECT_EQ(buffer.Data()[buffer.Size()], 0) << "no terminating zero byte";
    std::string bytes(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
    return archive.CloseCurrent() ? bytes : "<crc failed>";
  }

  TempDir dir_;
};

}  // namespace

TEST_F(MediaArchiveTest, EntryInformationAgreesWithZipinfoAndZlib) {
  MediaArchive archive(dir_.File("media.zip"));
  archive.Open();
  std::map<std::string, ArchiveEntryInfo> entries;
  for (bool more = archive.FirstEntry(); more; more = archive.NextEntry()) {
    entries[archive.GetEntryInfo().name] = archive.GetEntryInfo();
  }
  ASSERT_EQ(entries.size(), 2u);
  const ArchiveEntryInfo& stored = entries.at(kReadmeName);
  const ArchiveEntryInfo& deflated = entries.at(kBigName);
  EXPECT_EQ(stored.compressionMethod, 0u);
  EXPECT_EQ(deflated.compressionMethod, 8u);
  EXPECT_EQ(stored.crc, Crc(kReadme));
  EXPECT_EQ(deflated.crc, Crc(BigContent()));
  EXPECT_EQ(stored.uncompressedSize, kReadme.size());
  EXPECT_EQ(stored.compressedSize, kReadme.size());
  EXPECT_EQ(deflated.uncompressedSize, BigContent().size());
  EXPECT_LT(deflated.compressedSize, deflated.uncompressedSize / 4);
  for (const ArchiveEntryInfo* entry : {&stored, &deflated}) {
    EXPECT_EQ(entry->dosDateTime, kDosTime);
    EXPECT_EQ(entry->versionMadeBy >> 8, 3u);  // made on Unix
    EXPECT_EQ(entry->externalAttributes >> 16, 0100644u);
    EXPECT_EQ(entry->flags & 1u, 0u);
    EXPECT_TRUE(entry->extra.empty() && entry->comment.empty());
  }
  EXPECT_EQ(stored.versionNeeded, 10u);
  EXPECT_EQ(deflated.versionNeeded, 20u);

  // zipinfo reads the same central directory.
  std::string report = CommandOutput("zipinfo -v '" + dir_.File("media.zip") + "'");
  std::vector<std::pair<uint32_t, uint32_t>> reported;
  for (size_t at = 0; (at = report.find("32-bit CRC value (hex):", at)) != std::string::npos;) {
    size_t size = report.find("compressed size:", at);
    ASSERT_NE(size, std::string::npos);
    uint32_t crc = std::stoul(report.substr(report.find_first_not_of(' ', at + 23)), nullptr, 16);
    uint32_t packed = std::stoul(report.substr(report.find_first_not_of(' ', size + 16)));
    reported.emplace_back(crc, packed);
    at = size;
  }
  std::vector<std::pair<uint32_t, uint32_t>> ours = {{deflated.crc, deflated.compressedSize},
                                                     {stored.crc, stored.compressedSize}};
  EXPECT_EQ(reported, ours);
}

TEST_F(MediaArchiveTest, MembersAreFoundWithoutRegardToCaseOrSlashKind) {
  MediaArchive archive(dir_.File("media.zip"));
  EXPECT_FALSE(archive.IsOpen());
  EXPECT_TRUE(archive.Locate("MEDIA\\text\\\\readme.txt"));
  EXPECT_TRUE(archive.IsOpen());
  EXPECT_EQ(archive.GetEntryInfo().name, kReadmeName);
  EXPECT_FALSE(archive.Locate("media/text/readme"));
  EXPECT_EQ(archive.GetEntryInfo().name, kReadmeName);  // a miss keeps the current member
  EXPECT_FALSE(archive.Locate(std::string(256, 'a')));
  EXPECT_EQ(ReadMember(archive, "MEDIA/IMAGES/big.BIN"), BigContent());
  EXPECT_EQ(ReadMember(archive, "media/text/README.txt"), kReadme);
}

TEST_F(MediaArchiveTest, LookUpsFindMembersWhereverAWalkOfTheMembersStopped) {
  MediaArchive archive(dir_.File("media.zip"));
  archive.Open();
  ASSERT_TRUE(archive.FirstEntry());
  const std::string first = archive.GetEntryInfo().name;
  while (archive.NextEntry()) {
  }
  // Past the last member, and again in the middle of a walk.
  EXPECT_EQ(ReadMember(archive, kBigName), BigContent());
  ASSERT_TRUE(archive.FirstEntry());
  EXPECT_EQ(archive.GetEntryInfo().name, first);
  EXPECT_EQ(ReadMember(archive, kReadmeName), kReadme);
  EXPECT_EQ(ReadMember(archive, kBigName), BigContent());
  // Closed and opened again, the archive finds its members as before.
  archive.Close();
  EXPECT_EQ(ReadMember(archive, "media/TEXT/readme.txt"), kReadme);
}

TEST_F(MediaArchiveTest, FlagsFollowOpeningAndClosing) {
  MediaArchive archive(dir_.File("media.zip"));
  ASSERT_TRUE(archive.OpenEntry(kReadmeName));
  EXPECT_TRUE(archive.IsEntryOpen());
  EXPECT_EQ(archive.ReadByte(), 'H');
  EXPECT_FALSE(archive.AtEndOfEntry());
  archive.Close();
  EXPECT_FALSE(archive.IsOpen());
  EXPECT_FALSE(archive.IsEntryOpen());
  EXPECT_TRUE(archive.CloseCurrent());  // nothing left to close
  EXPECT_LT(archive.Read(nullptr, 1), 0);

  ASSERT_TRUE(archive.OpenEntry(kReadmeName));  // reopens the zip file
  char all[64];
  EXPECT_EQ(archive.Read(all, sizeof all), static_cast<int32_t>(kReadme.size()));
  EXPECT_EQ(archive.Read(all, sizeof all), 0);
  EXPECT_EQ(archive.ReadByte(), 0);  // past the end
  archive.SetName(dir_.File("stored.zip"));
  EXPECT_FALSE(archive.IsOpen());
  EXPECT_EQ(archive.GetName(), dir_.File("stored.zip"));
  EXPECT_FALSE(archive.Locate(kBigName));
}

TEST_F(MediaArchiveTest, DamagedDataFailsItsCrcAndClosesTheArchive) {
  ASSERT_TRUE(Patch(dir_.File("stored.zip"), "archive!", "archivE!"));
  MediaArchive archive(dir_.File("stored.zip"));
  EXPECT_EQ(ReadMember(archive, kReadmeName), "<crc failed>");
  EXPECT_FALSE(archive.IsOpen());
  EXPECT_TRUE(archive.Locate(kReadmeName));  // the next look-up opens it again
}

TEST_F(MediaArchiveTest, DamagedDeflateStreamFails) {
  std::string bytes = ReadFile(dir_.File("media.zip"));
  size_t data = bytes.find(kBigName) + kBigName.size();  // after the first local header
  for (size_t i = data + 10; i < data + 60; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  WriteFile(dir_.File("media.zip"), bytes);
  MediaArchive archive(dir_.File("media.zip"));
  std::string result = ReadMember(archive, kBigName);
  EXPECT_TRUE(result == "<failed>" || result == "<crc failed>");
  EXPECT_EQ(ReadMember(archive, kReadmeName), kReadme);  // the rest stays readable
}

TEST_F(MediaArchiveTest, MembersThatCannotBeReadAreNeverOpen) {
  WriteFile(dir_.File("zeros.bin"), std::string(20000, '\0'));
  ASSERT_TRUE(Zip(dir_.Path(), "secret.zip", "-P secret", {kReadmeName}));
  ASSERT_TRUE(Zip(dir_.Path(), "bzip2.zip", "-Z bzip2", {"zeros.bin"}));
  ASSERT_TRUE(Zip(dir_.Path(), "crc.zip", "-0", {kReadmeName}));
  // A central directory whose CRC-32 disagrees with the member's local header.
  ASSERT_TRUE(PatchField(dir_.File("crc.zip"), kCentralEntry, 16, 0x12345678));

  for (const auto& [file, member] : std::vector<std::pair<std::string, std::string>>{
           {"secret.zip", kReadmeName}, {"bzip2.zip", "zeros.bin"}, {"crc.zip", kReadmeName}}) {
    MediaArchive archive(dir_.File(file));
    ASSERT_TRUE(archive.Locate(member)) << file;
    EXPECT_FALSE(archive.OpenCurrent()) << file;
    EXPECT_FALSE(archive.IsEntryOpen()) << file;
    EXPECT_FALSE(archive.IsOpen()) << file;
    DataBuffer buffer;
    EXPECT_FALSE(archive.ReadAll(buffer)) << file;
    EXPECT_EQ(buffer.Data(), nullptr) << file;
  }
}

// Sizes that the central directory and the local header agree on, but that are wrong.
TEST_F(MediaArchiveTest, UntrustedSizesNeverOverrunOrSucceed) {
  for (uint32_t size : {0xFFFFFFFEu, 0x80000000u, static_cast<uint32_t>(kReadme.size() + 10)}) {
    ASSERT_TRUE(Zip(dir_.Path(), "size.zip", "-0", {kReadmeName}));
    ASSERT_TRUE(PatchField(dir_.File("size.zip"), kCentralEntry, 24, size));
    ASSERT_TRUE(PatchField(dir_.File("size.zip"), kLocalHeader, 22, size));
    MediaArchive archive(dir_.File("size.zip"));
    ASSERT_TRUE(archive.OpenEntry(kReadmeName)) << size;
    EXPECT_EQ(archive.GetEntryInfo().uncompressedSize, size);
    DataBuffer buffer;
    EXPECT_FALSE(archive.ReadAll(buffer)) << size;
    EXPECT_EQ(buffer.Size(), 0u) << size;
    std::filesystem::remove(dir_.File("size.zip"));
  }
}

// 101 bytes of archive declaring a member of 2 GiB: refused before any buffer is made.
TEST_F(MediaArchiveTest, DeclaredSizesBeyondWhatTheMemberCanHoldAllocateNothing) {
  WriteFile(dir_.File("tiny.txt"), "x");
  struct Case {
    const char* option;
    uint32_t compressed;  // 0: as zip wrote it
  } cases[] = {{"-9", 0}, {"-0", 0}, {"-0", 0x7FFFFFF0u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + std::to_string(c.compressed));
    ASSERT_TRUE(Zip(dir_.Path(), "huge.zip", c.option, {"tiny.txt"}));
    for (const char* record : {kCentralEntry, kLocalHeader}) {
      const size_t sizes = record == kCentralEntry ? 20 : 18;
      ASSERT_TRUE(PatchField(dir_.File("huge.zip"), record, sizes + 4, 0x7FFFFFF0u));
      if (c.compressed) {
        ASSERT_TRUE(PatchField(dir_.File("huge.zip"), record, sizes, c.compressed));
      }
    }
    MediaArchive archive(dir_.File("huge.zip"));
    struct rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    if (archive.OpenEntry("tiny.txt")) {
      EXPECT_EQ(archive.GetEntryInfo().uncompressedSize, 0x7FFFFFF0u);
      DataBuffer buffer;
      EXPECT_FALSE(archive.ReadAll(buffer));
      EXPECT_EQ(buffer.Size(), 0u);
    }
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes taken";
    std::filesystem::remove(dir_.File("huge.zip"));
  }
  // A member as large as its packed bytes allow still reads.
  WriteFile(dir_.File("zeros.bin"), std::string(1 << 20, '\0'));
  ASSERT_TRUE(Zip(dir_.Path(), "zeros.zip", "-9", {"zeros.bin"}));
  MediaArchive archive(dir_.File("zeros.zip"));
  EXPECT_EQ(ReadMember(archive, "zeros.bin"), std::string(1 << 20, '\0'));
}

TEST_F(MediaArchiveTest, CorruptOrTruncatedArchivesHoldNothing) {
  WriteFile(dir_.File("garbage.zip"), std::string(5000, 'G'));
  const std::string whole = ReadFile(dir_.File("media.zip"));
  WriteFile(dir_.File("cut.zip"), whole.substr(0, whole.size() / 2));
  WriteFile(dir_.File("no-end.zip"), whole.substr(0, whole.size() - 22));
  WriteFile(dir_.File("empty.zip"), "");
  for (const char* file : {"garbage.zip", "cut.zip", "no-end.zip", "empty.zip", "none.zip"}) {
    MediaArchive archive(dir_.File(file));
    EXPECT_FALSE(archive.Locate(kReadmeName)) << file;
    EXPECT_TRUE(archive.IsOpen()) << file;  // tried once; stays so until closed
    EXPECT_FALSE(archive.FirstEntry()) << file;
    EXPECT_FALSE(archive.NextEntry()) << file;
    EXPECT_FALSE(archive.OpenCurrent()) << file;
    EXPECT_FALSE(archive.AtEndOfEntry()) << file;
  }
  // A central directory said to lie elsewhere, or cut short.
  for (uint32_t offset : {0u, 16u, 0x7FFFFFF0u}) {
    WriteFile(dir_.File("moved.zip"), whole);
    ASSERT_TRUE(PatchField(dir_.File("moved.zip"), kEndRecord, 16, offset));
    MediaArchive archive(dir_.File("moved.zip"));
    EXPECT_EQ(ReadMember(archive, kReadmeName), "<failed>") << offset;
  }
  WriteFile(dir_.File("short.zip"), whole);
  ASSERT_TRUE(PatchField(dir_.File("short.zip"), kEndRecord, 12, 20));  // directory size
  MediaArchive archive(dir_.File("short.zip"));
  EXPECT_NE(ReadMember(archive, kBigName), BigContent());
}

TEST_F(MediaArchiveTest, EmptyMemberReadsAsEmptyBuffer) {
  WriteFile(dir_.File("empty.txt"), "");
  ASSERT_TRUE(Zip(dir_.Path(), "empty.zip", "", {"empty.txt"}));
  MediaArchive archive(dir_.File("empty.zip"));
  EXPECT_EQ(ReadMember(archive, "EMPTY.TXT"), "");
}

// A central directory larger than the block the archive's reader keeps, and members
// larger than it, stored and deflated, looked up out of order: every member reads
// whole, wherever the last read left the reader.
TEST_F(MediaArchiveTest, LargeDirectoriesAndMembersReadWholeInAnyOrder) {
  std::map<std::string, std::string> members;
  std::vector<std::string> names;
  for (int i = 0; i < 1200; ++i) {
    const std::string name =
        "media/a/long/folder/name/for/the/directory/member_" + std::to_string(i) + ".bin";
    std::string bytes = "member " + std::to_string(i) + "\n";
    // Every hundredth member outgrows the block, by half of it or more.
    if (i % 100 == 7) bytes += std::string(size_t{97} * 1024 + i, static_cast<char>('a' + i % 26));
    WriteFile(dir_.File(name), bytes);
    members[name] = bytes;
    names.push_back(name);
  }
  std::vector<std::string> stored(names.begin(), names.begin() + 600);
  std::vector<std::string> deflated(names.begin() + 600, names.end());
  ASSERT_TRUE(Zip(dir_.Path(), "many.zip", "-0", stored));
  ASSERT_TRUE(Zip(dir_.Path(), "many.zip", "-6", deflated));
  ASSERT_GT(std::filesystem::file_size(dir_.File("many.zip")), 200u * 1024);

  MediaArchive archive(dir_.File("many.zip"));
  for (size_t step = 0; step < names.size(); ++step) {
    // 1200 and 7 share no factor: every member once, jumping about the directory.
    const std::string& name = names[(step * 7 + 3) % names.size()];
    ASSERT_EQ(ReadMember(archive, name), members[name]) << name;
  }
  EXPECT_TRUE(archive.FirstEntry());
  size_t walked = 1;
  while (archive.NextEntry()) ++walked;
  EXPECT_EQ(walked, names.size());
}
