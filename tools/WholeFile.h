#pragma once
// The whole-file read of the build-time tools.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads every byte of the file; false when it cannot be opened or read.
inline bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}
