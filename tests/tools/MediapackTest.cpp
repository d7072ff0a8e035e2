#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

std::string Mediapack() { return std::string(ORBQUIZ_BINARY_DIR) + "/tools/mediapack"; }

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Runs a shell command and returns what it printed.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char chunk[256];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, got);
  pclose(pipe);
  return text;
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
  EXPECT_EQ(Output("unzip -Z1 " + archive), "media/properties/board.xml\nmedia/images/a.bin\n");
  EXPECT_EQ(Output("unzip -p " + archive + " media/images/a.bin"), big);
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
