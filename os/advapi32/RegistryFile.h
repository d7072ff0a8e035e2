#pragma once
// The file that holds the values of one registry key.
//
// One line a value: "<type> <name> <data>", where type is "sz", "binary" or "dword".
// A dword is written as its decimal number; names and other data are written with
// every byte outside "!" to "~", and "%" itself, as "%" and two hex digits. Lines that
// do not read this way are skipped.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class RegistryFile {
 public:
  struct Entry {
    std::string name;
    uint32_t type = 0;
    // The bytes as they were set; a dword as its 4 bytes in host order.
    std::string data;
  };

  // The file's name inside its key's folder. Key folders never contain a ".", so it can
  // not clash with a subkey.
  static constexpr const char* kFileName = "values.reg";

  explicit RegistryFile(std::string folder) : folder_(std::move(folder)) {}

  // The values in file order; a missing or unreadable file is a key without values. A
  // name written twice keeps its first place and its last value.
  std::vector<Entry> Read() const;
  // Replaces the file with `entries` through a temporary file in the same folder and a
  // rename, so readers see the old file or the new one, never a part. `beforeCommit`
  // runs when the new file is complete; a result other than 0 abandons the write and is
  // returned. Answers 0 or a registry error code.
  int32_t Write(const std::vector<Entry>& entries,
                const std::function<int32_t()>& beforeCommit) const;

  // Value names are compared without regard to ASCII case.
  static bool SameName(std::string_view a, std::string_view b);
  static std::string FormatLine(const Entry& entry);
  // False when the line is not a value.
  static bool ParseLine(const std::string& line, Entry& entry);

 private:
  std::string Path() const { return folder_ + "/" + kFileName; }

  std::string folder_;
};
