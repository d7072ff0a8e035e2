/*
 * Builds the number backwards, lowest digit first, and reverses it at the end, so groups of three
 * can be counted without knowing the length.
 */
#include "core/properties/FormatThousands.h"

#include "core/properties/GlobalVariables.h"

WString FormatThousands(int64_t value, const std::string& separatorKey) {
  const WString separator = GlobalVariables::Text(separatorKey);
  // Work on the magnitude as unsigned so the smallest value cannot overflow.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  WString reversed;
  // Reversed here so that the final reversal restores a separator of several characters.
  WString reversedSeparator(separator.rbegin(), separator.rend());
  int digits = 0;
  // Runs at least once, so 0 gives "0".
  do {
    if (digits > 0 && digits % 3 == 0) reversed += reversedSeparator;
    reversed.push_back(static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (value < 0) reversed.push_back(u'-');
  return WString(reversed.rbegin(), reversed.rend());
}
