#pragma once
// The character form of texts in property files. Files are read one byte per
// character, so a character above 255 (or a zero character) cannot be written as
// itself; it is written as "&#<decimal>;" in the text that the XML layer then escapes,
// and read back from that form. A literal "&" before "#" is written "&#38;" so that
// every text reads back exactly as it was written.

#include <string>

#include "core/text/Text.h"

// The bytes to hand to the XML writer for a wide text.
std::string EncodePropertyText(WStringView text);
// The wide text of bytes the XML reader delivered.
WString DecodePropertyText(std::string_view bytes);
