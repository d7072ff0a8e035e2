/*
 * Converts between wide text and one-byte characters, writing what does not fit a byte as a
 * decimal reference. Encoding and decoding must agree on which "&" starts a reference, or texts
 * would not survive the round trip. For example, U+20AC is written "&#8364;", and a literal
 * "&#65;" becomes "&#38;#65;", which decodes to "&" followed by the plain "#65;".
 */
#include "core/properties/PropertyText.h"

namespace {

void AppendReference(std::string& out, uint32_t code) {
  out += "&#";
  out += std::to_string(code);
  out += ';';
}

// The character of a reference "&#<1 to 5 digits>;" at `at`, with its length; false
// when none starts there.
bool ReadReference(std::string_view bytes, size_t at, char16_t& code, size_t& length) {
  if (bytes.compare(at, 2, "&#") != 0) return false;
  uint32_t value = 0;
  size_t end = at + 2;
  while (end < bytes.size() && end - at - 2 < 5 && bytes[end] >= '0' && bytes[end] <= '9') {
    value = value * 10 + static_cast<uint32_t>(bytes[end] - '0');
    ++end;
  }
  // Needs at least one digit, a closing semicolon and a value that fits 16 bits. "&#65536;" fails
  // on the value and "&#000065;" on its sixth digit; the caller then reads the "&" as a plain
  // character.
  if (end == at + 2 || end >= bytes.size() || bytes[end] != ';' || value > 0xFFFF) return false;
  code = static_cast<char16_t>(value);
  length = end + 1 - at;
  return true;
}

}  // namespace

std::string EncodePropertyText(WStringView text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    bool startsReference = c == u'&' && i + 1 < text.size() && text[i + 1] == u'#';
    if (c == 0 || c > 0xFF || startsReference) {
      AppendReference(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

WString DecodePropertyText(std::string_view bytes) {
  // Most texts hold no reference: every byte is one character.
  if (bytes.find('&') == std::string_view::npos) {
    WString text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
      // Going through unsigned char keeps bytes from 0x80 up in the range 128 to 255 where char is
      // signed.
      text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
    }
    return text;
  }
  WString text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char16_t code;
    size_t length;
    if (ReadReference(bytes, i, code, length)) {
      text += code;
      i += length;
    } else {
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
      ++i;
    }
  }
  return text;
}
