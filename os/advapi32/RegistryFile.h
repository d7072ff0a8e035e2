#pragma once
// The file that holds the values of one registry key.
//
// One line a value: "<type> <name> <data>", where type is "sz", "binary" or "dword".
// A dword is written as its decimal number; names and other data are written with
// every byte outside "!" to "~", and "%" itself, as "%" and two hex digits. Lines that
// do not read this way are skipped by readers and kept as they are by writers.

#include <cstdint>
#include <functional>
#include <mutex>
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
  // not clash with a subkey; nor can the lock file or the temporary files, named
  // "values.reg.~" and six more characters.
  static constexpr const char* kFileName = "values.reg";
  static constexpr const char* kLockName = "values.lock";
  static constexpr const char* kTemporaryInfix = ".~";

  explicit RegistryFile(std::string folder) : folder_(std::move(folder)) {}

  // Held around every read, modify and replace of the file: an in-process mutex of the
  // folder and an advisory lock (flock) on the file "values.lock" beside it, so that
  // writers in this and other processes never lose each other's values. Error() is
  // not 0 when the lock file could not be had (the mutex is held all the same).
  class Lock {
   public:
    explicit Lock(const std::string& folder);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    int32_t Error() const { return error_; }

   private:
    static std::mutex& MutexOf(const std::string& folder);

    std::mutex& inProcess_;
    int descriptor_ = -1;
    int32_t error_ = 0;
  };

  // The values in file order into `entries`, and the lines that do not read as values
  // into `otherLines` when given, byte for byte (a CR at the end included). A name written twice
  // keeps its first place and its last value. A missing file is a key without values; a file that
  // cannot be read is an error (ERROR_ACCESS_DENIED or ERROR_READ_FAULT), never an empty key.
  int32_t Read(std::vector<Entry>& entries, std::vector<std::string>* otherLines = nullptr) const;
  // Replaces the file with `entries`, then `otherLines`, through a temporary file in the
  // same folder and a rename, then flushes the folder, so readers see the old file or
  // the new one, never a part. `beforeCommit` runs when the new file is complete; a
  // result other than 0 abandons the write and is returned. Answers 0 or a registry
  // error code. Callers hold a Lock of the folder.
  int32_t Write(const std::vector<Entry>& entries, const std::vector<std::string>& otherLines,
                const std::function<int32_t()>& beforeCommit) const;
  // Deletes the temporary files that writes killed before their rename left behind.
  // Only while holding the folder's Lock: then no other write is under way.
  void RemoveTemporaries() const;

  // Value names are compared without regard to ASCII case.
  static bool SameName(std::string_view a, std::string_view b);
  static std::string FormatLine(const Entry& entry);
  // False when the line is not a value.
  static bool ParseLine(const std::string& line, Entry& entry);

 private:
  std::string Path() const { return folder_ + "/" + kFileName; }

  std::string folder_;
};
