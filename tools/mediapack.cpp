// Packs the game's media files into the zip archive the game reads ("media.dat").
//
//   mediapack <archive> <base folder> <member>...
//
// Each member is a relative path such as "media/properties/board.xml", read from the
// base folder and stored under that name in lower case (the game finds members without
// regard to case, while disk names are case-exact). Members are stored in the given
// order with a fixed time stamp, so the same sources always give the same archive.

#include <minizip/zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "os/ascii/Ascii.h"
#include "tools/WholeFile.h"

namespace {

std::string MemberName(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  LowerAsciiInPlace(name);
  return name;
}

bool AddMember(zipFile zip, const std::string& base, const std::string& member) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(base + "/" + member, bytes)) {
    std::fprintf(stderr, "mediapack: cannot read %s/%s\n", base.c_str(), member.c_str());
    return false;
  }
  zip_fileinfo info{};
  info.tmz_date.tm_year = 2000;
  info.tmz_date.tm_mon = 0;
  info.tmz_date.tm_mday = 1;
  const std::string name = MemberName(member);
  if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                          Z_BEST_COMPRESSION) != ZIP_OK ||
      zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
      zipCloseFileInZip(zip) != ZIP_OK) {
    std::fprintf(stderr, "mediapack: cannot store %s\n", name.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mediapack <archive> <base folder> <member>...\n");
    return 2;
  }
  const std::string archive = argv[1];
  const std::string base = argv[2];
  // Write next to the target and rename, so a failed run never leaves a half archive.
  const std::string temporary = archive + ".tmp";
  zipFile zip = zipOpen(temporary.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) {
    std::fprintf(stderr, "mediapack: cannot create %s\n", temporary.c_str());
    return 1;
  }
  bool ok = true;
  for (int i = 3; i < argc && ok; ++i) ok = AddMember(zip, base, argv[i]);
  if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
  if (!ok || std::rename(temporary.c_str(), archive.c_str()) != 0) {
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
