#include "portal/UrlText.h"

#include "os/ascii/Ascii.h"

namespace {

bool KeptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '*';
}

}  // namespace

std::string UrlEncode(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (KeptAsIs(c)) {
      result.push_back(ch);
    } else if (c == ' ') {
      result.push_back('+');
    } else {
      result.push_back('%');
      AppendHexByte(result, c);
    }
  }
  return result;
}

// Integer conversions of the C++ library never group digits, whatever the locale.
std::string IntToText(int32_t value) { return std::to_string(value); }

std::string UIntToText(uint32_t value) { return std::to_string(value); }

std::string UrlHostLower(const std::string& url) {
  const size_t mark = url.find("://");
  if (mark == std::string::npos) return "";
  const size_t start = mark + 3;
  // "?" and "#" end the host too, so the rest of the URL cannot pass as part of it.
  const size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(start, end == std::string::npos ? end : end - start);
  LowerAsciiInPlace(host);
  return host;
}
