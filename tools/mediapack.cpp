// Packs the game's media files into the zip archive the game reads ("media.dat").
//
//   mediapack <archive> <base folder> <member>...
//
// Each member is a relative path such as "media/properties/board.xml", read from the
// base folder and stored under that name in lower case (the game finds members without
// regard to case, while disk names are case-exact). Members are stored in the given
// order with a fixed time stamp, so the same sources always give the same archive.
//
// Pictures and sounds (.png, .jpg, .jpeg, .ogg) are compressed already: they are stored
// as they are (method 0), so the game inflates each only once, in its own decoder. Any
// other member is deflated unless deflate would not make it smaller; then it is stored
// too. The kind decides for those files even where deflate trims a few bytes off one,
// since those bytes cost a second inflate of the picture at every start.

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "os/ascii/Ascii.h"
#include "tools/WholeFile.h"

namespace {

std::string MemberName(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  LowerAsciiInPlace(name);
  return name;
}

// Files whose data is compressed already, by their name's ending (names are lower case).
bool IsCompressedKind(const std::string& name) {
  for (std::string_view ending : {".png", ".jpg", ".jpeg", ".ogg"}) {
    if (name.size() >= ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      return true;
    }
  }
  return false;
}

// The raw deflate stream (no zlib header, as a zip member holds it) of the bytes; empty
// when it would not be smaller than the bytes themselves.
std::vector<uint8_t> DeflatedIfSmaller(const std::vector<uint8_t>& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return {};
  }
  std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(bytes.size())));
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (!done || packed.size() >= bytes.size()) return {};
  return packed;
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
  const std::vector<uint8_t> packed =
      IsCompressedKind(name) ? std::vector<uint8_t>{} : DeflatedIfSmaller(bytes);
  const bool stored = packed.empty();
  const std::vector<uint8_t>& data = stored ? bytes : packed;
  const uLong crc = crc32(0, bytes.data(), static_cast<uInt>(bytes.size()));
  // Raw: the member's data is written as it is; the packer has deflated it itself.
  if (zipOpenNewFileInZip2(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                           stored ? 0 : Z_DEFLATED, stored ? 0 : Z_BEST_COMPRESSION, 1) != ZIP_OK ||
      zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) != ZIP_OK ||
      zipCloseFileInZipRaw(zip, static_cast<uLong>(bytes.size()), crc) != ZIP_OK) {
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
