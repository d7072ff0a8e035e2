#pragma once
// The texts of the portal's URLs.

#include <cstdint>
#include <string>

// Letters, digits, "-", "_", "." and "*" stay, a space becomes "+", every other byte
// "%" and two upper-case hexadecimal digits.
std::string UrlEncode(const std::string& text);

// Locale-free decimal texts.
std::string IntToText(int32_t value);
std::string UIntToText(uint32_t value);

// The host part of a URL: after the first "://" up to the next "/", "?" or "#" (or the
// end), with A to Z made small; empty without "://".
std::string UrlHostLower(const std::string& url);
