#pragma once
// Helpers of the portal tests: the test server's bodies and bounded waits.

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "os/kernel32/Sleep.h"
#include "portal/HttpDownload.h"

// The body the test server sends for "size=N".
inline std::string ServerBody(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 31 + 7) & 255);
  return body;
}

inline std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Waits for the transfer's end, 20 s at most; false when it did not end.
inline bool WaitForDownload(const HttpDownload& download) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (download.Busy()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    Sleep(5);
  }
  return true;
}
