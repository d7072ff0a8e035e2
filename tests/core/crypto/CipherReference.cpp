/*
 * Parses the cipher reference text, one record a line, and converts its byte strings and numbers
 * into the forms the cipher tests compare. A file that cannot be opened gives no records, so
 * callers check how many they saw.
 */
#include "tests/core/crypto/CipherReference.h"

#include <fstream>
#include <sstream>

namespace {

std::string DecodeHex(const std::string& field) {
  std::string bytes;
  // Starts at 1 to pass over the x: "x0aff" gives 0A and FF, a lone "x" gives nothing.
  for (size_t i = 1; i + 1 < field.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

}  // namespace

std::vector<CipherReferenceLine> LoadCipherReference() {
  std::ifstream file(ORBQUIZ_TEST_DATA "/random/cipher_reference.txt");
  std::vector<CipherReferenceLine> lines;
  std::string text;
  while (std::getline(file, text)) {
    std::istringstream in(text);
    CipherReferenceLine line;
    in >> line.kind;
    for (std::string field; in >> field;) {
      if (field[0] == 'x') {
        line.texts.push_back(DecodeHex(field));
      } else {
        line.numbers.push_back(std::stoll(field));
      }
    }
    lines.push_back(line);
  }
  return lines;
}

TextBuffer BytesToTextBuffer(const std::string& bytes) {
  TextBuffer buffer;
  for (char c : bytes) buffer.AppendChar(c);
  return buffer;
}

std::vector<uint8_t> Entries(const CipherReferenceLine& line) {
  return std::vector<uint8_t>(line.numbers.begin(), line.numbers.end());
}
