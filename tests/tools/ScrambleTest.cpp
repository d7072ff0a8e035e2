#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/crypto/Scramble.h"
#include "tests/support/TempDir.h"

namespace {

std::string Tool() { return std::string(ORBQUIZ_BINARY_DIR) + "/tools/scramble"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Unscrambled(const std::string& path) {
  std::string bytes = ReadFile(path);
  ScrambleBuffer(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  return bytes;
}

}  // namespace

// The text form must equal what iconv makes of the same lines ended by CR LF.
TEST(ScrambleTool, TextFormMatchesIconv) {
  TempDir dir;
  std::ofstream(dir.File("in.txt"), std::ios::binary)
      << "Q_geo_1 Caf\xC3\xA9?\r\nA_geo_1_1 \xE2\x82\xAC\nlast";
  std::ofstream(dir.File("expected.txt"), std::ios::binary)
      << "Q_geo_1 Caf\xC3\xA9?\r\nA_geo_1_1 \xE2\x82\xAC\r\nlast\r\n";
  ASSERT_EQ(std::system(("iconv -f UTF-8 -t UTF-16LE " + dir.File("expected.txt") + " > " +
                         dir.File("expected.utf16"))
                            .c_str()),
            0);
  ASSERT_EQ(
      std::system((Tool() + " --text " + dir.File("in.txt") + " " + dir.File("out.!")).c_str()), 0);
  EXPECT_EQ(Unscrambled(dir.File("out.!")), "\xFF\xFE" + ReadFile(dir.File("expected.utf16")));
}

TEST(ScrambleTool, RawFormRoundTripsAndBadTextIsRefused) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i * 7));
  std::ofstream(dir.File("raw"), std::ios::binary) << bytes;
  ASSERT_EQ(std::system((Tool() + " " + dir.File("raw") + " " + dir.File("raw.!")).c_str()), 0);
  EXPECT_NE(ReadFile(dir.File("raw.!")), bytes);
  EXPECT_EQ(Unscrambled(dir.File("raw.!")), bytes);

  std::ofstream(dir.File("bad.txt"), std::ios::binary) << "ok \xC3";
  EXPECT_NE(std::system((Tool() + " --text " + dir.File("bad.txt") + " " + dir.File("bad.!") +
                         " 2>/dev/null")
                            .c_str()),
            0);
}
