#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/storage/MediaArchive.h"
#include "os/ascii/Ascii.h"
#include "tests/support/Shell.h"
#include "tests/support/TempDir.h"

namespace {

std::string Mediapack() { return std::string(ORBQUIZ_BINARY_DIR) + "/tools/mediapack"; }

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes deflate cannot shrink.
std::string NoiseBytes(size_t size) {
  std::mt19937 random(35);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return bytes;
}

}  // namespace

// The standard unzip tool must read back what the packer stores.
TEST(Mediapack, ArchiveReadsBackWithUnzip) {
  TempDir dir;
  WriteFile(dir.File("src/media/properties/Board.xml"), "<root/>\n");
  std::string big(100000, 'x');
  WriteFile(dir.File("src/media/images/a.bin"), big);
  const std::string archive = dir.File("media.dat");
  std::string command = Mediapack() + " " + archive + " " + dir.File("src") +
                        " media/properties/Board.xml media/images/a.bin";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(CommandOutput("unzip -Z1 " + archive),
            "media/properties/board.xml\nmedia/images/a.bin\n");
  EXPECT_EQ(CommandOutput("unzip -p " + archive + " media/images/a.bin"), big);
  EXPECT_EQ(std::system(("unzip -tq " + archive + " > /dev/null").c_str()), 0);
}

TEST(Mediapack, MissingSourceFailsWithoutLeavingAnArchive) {
  TempDir dir;
  const std::string archive = dir.File("media.dat");
  std::string command = Mediapack() + " " + archive + " " + dir.Path() + " missing.xml 2>/dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(archive));
  EXPECT_FALSE(std::filesystem::exists(archive + ".tmp"));
}

// Compressed media are stored (method 0), by kind or because deflate does not shrink
// them; other members are deflated. Both unzip and the game's reader read them back.
TEST(Mediapack, StoresWhatIsCompressedAlreadyAndDeflatesTheRest) {
  TempDir dir;
  const struct {
    std::string member;
    std::string bytes;
    uint32_t method;
  } cases[] = {
      // A picture made by another tool: deflate gains nothing on it.
      {"media/images/badge.png",
       ReadFile(std::string(ORBQUIZ_SOURCE_DIR) + "/tests/data/ui/styled/badge.png"), 0},
      // Stored by its kind even though deflate would shrink these bytes.
      {"media/images/flat.PNG", std::string(50000, 'p'), 0},
      {"media/images/photo.jpeg", std::string(50000, 'j'), 0},
      {"media/sounds/tick.ogg", std::string(50000, 'o'), 0},
      // Not a compressed kind, but deflate would make it longer.
      {"media/fonts/noise.bin", NoiseBytes(40000), 0},
      {"media/properties/text.xml", std::string(30000, 't') + "<root/>\n", 8},
      {"media/properties/empty.xml", "", 0},
  };
  std::string members;
  for (const auto& c : cases) {
    ASSERT_FALSE(c.member != "media/properties/empty.xml" && c.bytes.empty()) << c.member;
    WriteFile(dir.File("src/" + c.member), c.bytes);
    members += " " + c.member;
  }
  const std::string archive = dir.File("media.dat");
  ASSERT_EQ(std::system((Mediapack() + " " + archive + " " + dir.File("src") + members).c_str()),
            0);
  EXPECT_EQ(std::system(("unzip -tq " + archive + " > /dev/null").c_str()), 0);
  MediaArchive reader(archive);
  for (const auto& c : cases) {
    std::string name = c.member;
    LowerAsciiInPlace(name);
    SCOPED_TRACE(name);
    EXPECT_EQ(CommandOutput("unzip -p " + archive + " " + name), c.bytes);
    ASSERT_TRUE(reader.OpenEntry(name));
    const ArchiveEntryInfo& info = reader.GetEntryInfo();
    EXPECT_EQ(info.compressionMethod, c.method);
    if (c.method == 0) {
      EXPECT_EQ(info.compressedSize, c.bytes.size());
    } else {
      EXPECT_LT(info.compressedSize, c.bytes.size() / 10);
    }
    DataBuffer buffer;
    ASSERT_TRUE(reader.ReadAll(buffer));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size()), c.bytes);
    EXPECT_TRUE(reader.CloseCurrent()) << "crc";
  }
}
