#include "tests/core/storage/ZipFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/crypto/Scramble.h"

namespace zipfixtures {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Scrambled(std::string bytes) {
  ScrambleBuffer(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  return bytes;
}

bool Zip(const std::string& folder, const std::string& archive, const std::string& options,
         const std::vector<std::string>& files) {
  std::string names;
  for (const std::string& file : files) names += " '" + file + "'";
  std::string command = "cd '" + folder + "' && TZ=UTC touch -d '2021-03-04 05:06:08'" + names +
                        " && TZ=UTC zip -q -D -X " + options + " '" + archive + "'" + names;
  return std::system(command.c_str()) == 0;
}

bool Patch(const std::string& path, const std::string& from, const std::string& to) {
  std::string bytes = ReadFile(path);
  size_t at = bytes.find(from);
  if (at == std::string::npos || from.size() != to.size()) return false;
  bytes.replace(at, to.size(), to);
  WriteFile(path, bytes);
  return true;
}

bool PatchField(const std::string& path, const char* signature, size_t offset, uint32_t value) {
  std::string bytes = ReadFile(path);
  size_t entry = bytes.find(std::string(signature, 4));
  if (entry == std::string::npos || entry + offset + 4 > bytes.size()) return false;
  for (int i = 0; i < 4; ++i) bytes[entry + offset + i] = static_cast<char>(value >> (8 * i));
  WriteFile(path, bytes);
  return true;
}

}  // namespace zipfixtures
