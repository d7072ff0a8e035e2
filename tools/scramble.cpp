// Writes a data file in the scrambled storage form the game reads ("name.!").
//
//   scramble [--text] <input> <output>
//
// With --text the input is UTF-8 text and is first turned into the game's text file
// form: UTF-16 little-endian with the byte-order mark FF FE, every line (the last one
// included) ended by CR LF, CRs already present dropped. The bytes are then scrambled
// in one pass from the first byte, as the reader unscrambles them.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/crypto/Scramble.h"
#include "tools/WholeFile.h"

namespace {

void PutUnit(std::vector<uint8_t>& out, uint32_t unit) {
  out.push_back(static_cast<uint8_t>(unit & 0xFF));
  out.push_back(static_cast<uint8_t>(unit >> 8));
}

void PutCodePoint(std::vector<uint8_t>& out, uint32_t code) {
  if (code >= 0x10000) {
    code -= 0x10000;
    PutUnit(out, 0xD800 + (code >> 10));
    PutUnit(out, 0xDC00 + (code & 0x3FF));
  } else {
    PutUnit(out, code);
  }
}

// Decodes UTF-8; false on a malformed sequence so a broken source never ships.
bool Utf8ToGameText(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  out = {0xFF, 0xFE};
  bool lineOpen = false;
  for (size_t i = 0; i < in.size();) {
    uint32_t code = in[i];
    int extra = code < 0x80           ? 0
                : (code >> 5) == 0x6  ? 1
                : (code >> 4) == 0xE  ? 2
                : (code >> 3) == 0x1E ? 3
                                      : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= in.size()) return false;
    if (extra > 0) code &= 0x3F >> extra;
    for (int k = 1; k <= extra; ++k) {
      if ((in[i + k] & 0xC0) != 0x80) return false;
      code = (code << 6) | (in[i + k] & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    if (code == '\r') continue;
    if (code == '\n') {
      PutUnit(out, '\r');
      PutUnit(out, '\n');
      lineOpen = false;
      continue;
    }
    PutCodePoint(out, code);
    lineOpen = true;
  }
  if (lineOpen) {
    PutUnit(out, '\r');
    PutUnit(out, '\n');
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool text = argc == 4 && std::string(argv[1]) == "--text";
  if (argc != 3 && !text) {
    std::fprintf(stderr, "usage: scramble [--text] <input> <output>\n");
    return 2;
  }
  const std::string input = argv[argc - 2];
  const std::string output = argv[argc - 1];
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(input, bytes)) {
    std::fprintf(stderr, "scramble: cannot read %s\n", input.c_str());
    return 1;
  }
  if (text) {
    std::vector<uint8_t> converted;
    if (!Utf8ToGameText(bytes, converted)) {
      std::fprintf(stderr, "scramble: %s is not valid UTF-8\n", input.c_str());
      return 1;
    }
    bytes.swap(converted);
  }
  ScrambleBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  const std::string temporary = output + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::remove(temporary.c_str());
      std::fprintf(stderr, "scramble: cannot write %s\n", output.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
