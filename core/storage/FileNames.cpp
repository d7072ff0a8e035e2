#include "core/storage/FileNames.h"

#include "os/ascii/Ascii.h"

namespace {

// The characters that cannot stand in a file name, by their escape digit.
constexpr std::string_view kEscaped = " \\/*|:?\"<>";

// The zero byte would cut the path short at every C call, and the other control
// characters make names nobody can type or see.
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

void AppendHexEscape(std::string& escaped, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  escaped += "_x";
  escaped += kHex[byte >> 4];
  escaped += kHex[byte & 15];
  escaped += '_';
}

}  // namespace

bool HoldsZeroByte(std::string_view path) { return path.find('\0') != std::string_view::npos; }

std::string EscapeFileName(std::string_view text, bool keepSpaces) {
  // Names a player could use to reach the folder itself or the one above it. An
  // escaped text never starts with "_" followed by anything but "_" or a digit, so
  // these stand-ins cannot clash with one.
  if (text.empty()) return "_-_";
  if (text == ".") return "_._";
  if (text == "..") return "_.._";
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    size_t digit = kEscaped.find(c);
    if (c == '_') {
      escaped += "___";
    } else if (IsControl(c)) {
      AppendHexEscape(escaped, c);
    } else if (digit != std::string_view::npos && !(digit == 0 && keepSpaces)) {
      escaped += '_';
      escaped += static_cast<char>('0' + digit);
      escaped += '_';
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string NormalisePath(std::string_view path) {
  std::string normal;
  normal.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && !normal.empty() && normal.back() == '/') continue;
    normal += c;
  }
  return normal;
}

std::string GetFileNamePart(std::string_view path) {
  std::string normal = NormalisePath(path);
  size_t slash = normal.rfind('/');
  return slash == std::string::npos ? normal : normal.substr(slash + 1);
}

std::string GetExtensionLower(std::string_view name) {
  size_t dot = name.rfind('.');
  std::string extension(dot == std::string_view::npos ? name : name.substr(dot + 1));
  LowerAsciiInPlace(extension);
  return extension;
}

std::string GetNameWithoutExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}
