#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Shell.h"
#include "tests/support/TempDir.h"

namespace {

std::string Mediapack() { return std::string(ORBQUIZ_BINARY_DIR) + "/tools/mediapack"; }

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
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
