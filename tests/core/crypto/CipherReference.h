#pragma once
// Reader of the JDK-made cipher reference (tests/data/random/CipherReference.java).

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/TextBuffer.h"

struct CipherReferenceLine {
  std::string kind;
  std::vector<int64_t> numbers;
  // The "x"-prefixed hexadecimal fields, decoded.
  std::vector<std::string> texts;
};

std::vector<CipherReferenceLine> LoadCipherReference();

// A text buffer holding exactly the bytes of `bytes`, zero bytes included.
TextBuffer BytesToTextBuffer(const std::string& bytes);
std::vector<uint8_t> Entries(const CipherReferenceLine& line);
