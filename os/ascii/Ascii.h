#pragma once
// Locale-free ASCII helpers, which the C library offers only through the current
// locale: case folding of the letters A to Z, and hexadecimal digits.

#include <cstdint>
#include <string>

// The letter in lower case when it is one of A to Z; any other character as it is.
template <class Char>
constexpr Char AsciiLower(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

// Folds every letter A to Z of the text to lower case.
template <class Text>
void LowerAsciiInPlace(Text& text) {
  for (auto& c : text) c = AsciiLower(c);
}

// The upper-case hexadecimal digit of the value's low four bits.
constexpr char UpperHexDigit(uint32_t value) { return "0123456789ABCDEF"[value & 0xF]; }

// Appends the byte as two upper-case hexadecimal digits.
inline void AppendHexByte(std::string& text, uint8_t byte) {
  text += UpperHexDigit(byte >> 4);
  text += UpperHexDigit(byte);
}

// The value of a hexadecimal digit in either case; -1 for any other character.
template <class Char>
constexpr int HexDigitValue(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
