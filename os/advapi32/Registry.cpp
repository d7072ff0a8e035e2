#include "os/advapi32/Registry.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "os/advapi32/RegistryFile.h"
#include "os/ascii/Ascii.h"

struct RegistryKey {
  // The key's path below the root, each part as it is named on disk.
  std::vector<std::string> parts;
  uint32_t access = 0;
  bool predefined = false;
};

namespace {

RegistryKey g_currentUser{{}, KEY_QUERY_VALUE | KEY_SET_VALUE, true};

std::array<int32_t, 6> g_failures{};

int32_t Failure(RegistryStep step) { return g_failures[static_cast<size_t>(step)]; }

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; empty when neither is
// known.
std::string ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config";
  return std::string();
}

// Key names ignore ASCII case, and no name may leave its folder: letters are folded to
// lower case and every byte other than a letter, digit, "_" or "-" becomes "%XX".
std::string DiskName(std::string_view part) {
  std::string name;
  for (unsigned char c : part) {
    c = AsciiLower(c);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      name += static_cast<char>(c);
    } else {
      name += '%';
      AppendHexByte(name, c);
    }
  }
  return name;
}

std::vector<std::string> KeyParts(HKEY root, const char* subKey) {
  std::vector<std::string> parts = root->parts;
  std::string_view rest = subKey ? subKey : "";
  while (!rest.empty()) {
    size_t end = rest.find('\\');
    std::string_view part = rest.substr(0, end);
    if (!part.empty()) parts.push_back(DiskName(part));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return parts;
}

// Empty when there is no configuration folder.
std::string KeyFolder(const std::vector<std::string>& parts) {
  std::string folder = ConfigFolder();
  if (folder.empty()) return folder;
  folder += "/orbquiz/registry";
  for (const std::string& part : parts) folder += "/" + part;
  return folder;
}

int32_t MakeFolder(const std::string& folder) {
  if (folder.empty()) return ERROR_FILE_NOT_FOUND;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error)) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// The key's values, or an error when the handle may not read them.
int32_t ReadValues(HKEY key, std::vector<RegistryFile::Entry>& entries) {
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  if ((key->access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
  std::string folder = KeyFolder(key->parts);
  if (folder.empty()) {
    entries.clear();
    return ERROR_SUCCESS;
  }
  return RegistryFile(folder).Read(entries);
}

// What writes killed before their rename left in the key's folder goes when the key is
// next opened; a folder the lock cannot be had in is left as it is.
void RemoveTemporaries(const std::string& folder) {
  RegistryFile::Lock lock(folder);
  if (lock.Error() == ERROR_SUCCESS) RegistryFile(folder).RemoveTemporaries();
}

int32_t CheckValue(const RegistryValueData& value) {
  if (value.type != REG_SZ && value.type != REG_BINARY && value.type != REG_DWORD) {
    return ERROR_INVALID_PARAMETER;
  }
  if ((value.data == nullptr && value.size != 0) || (value.type == REG_DWORD && value.size != 4)) {
    return ERROR_INVALID_PARAMETER;
  }
  return ERROR_SUCCESS;
}

void SetEntry(std::vector<RegistryFile::Entry>& entries, const RegistryValueData& data) {
  RegistryFile::Entry value{data.name ? data.name : "", data.type, std::string()};
  if (data.size != 0) value.data.assign(reinterpret_cast<const char*>(data.data), data.size);
  for (RegistryFile::Entry& entry : entries) {
    if (RegistryFile::SameName(entry.name, value.name)) {
      entry.type = value.type;
      entry.data = std::move(value.data);
      return;
    }
  }
  entries.push_back(std::move(value));
}

}  // namespace

const HKEY HKEY_CURRENT_USER = &g_currentUser;

int32_t RegOpenKeyExA(HKEY root, const char* subKey, uint32_t access, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (int32_t failure = Failure(RegistryStep::kOpenKey)) return failure;
  if (root == nullptr) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts = KeyParts(root, subKey);
  std::string folder = KeyFolder(parts);
  std::error_code error;
  // The root exists before anything has been stored in it.
  if (!parts.empty() && (folder.empty() || !std::filesystem::is_directory(folder, error))) {
    return ERROR_FILE_NOT_FOUND;
  }
  if (!parts.empty()) RemoveTemporaries(folder);
  *result = new RegistryKey{std::move(parts), access, false};
  return ERROR_SUCCESS;
}

int32_t RegCreateKeyExA(HKEY root, const char* subKey, uint32_t access, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (int32_t failure = Failure(RegistryStep::kCreateKey)) return failure;
  if (root == nullptr) return ERROR_INVALID_HANDLE;
  std::vector<std::string> parts = KeyParts(root, subKey);
  std::string folder = KeyFolder(parts);
  if (int32_t error = MakeFolder(folder)) return error;
  RemoveTemporaries(folder);
  *result = new RegistryKey{std::move(parts), access, false};
  return ERROR_SUCCESS;
}

int32_t RegCloseKey(HKEY key) {
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  if (!key->predefined) delete key;
  return ERROR_SUCCESS;
}

int32_t RegQueryInfoKeyA(HKEY key, uint32_t* valueCount) {
  if (int32_t failure = Failure(RegistryStep::kQueryInfoKey)) return failure;
  std::vector<RegistryFile::Entry> entries;
  if (int32_t error = ReadValues(key, entries)) return error;
  if (valueCount != nullptr) *valueCount = static_cast<uint32_t>(entries.size());
  return ERROR_SUCCESS;
}

int32_t RegEnumValueA(HKEY key, uint32_t index, char* name, uint32_t* nameLength, uint32_t* type,
                      uint8_t* data, uint32_t* dataLength) {
  if (int32_t failure = Failure(RegistryStep::kEnumValue)) return failure;
  if (name == nullptr || nameLength == nullptr) return ERROR_INVALID_PARAMETER;
  if (data != nullptr && dataLength == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<RegistryFile::Entry> entries;
  if (int32_t error = ReadValues(key, entries)) return error;
  if (index >= entries.size()) return ERROR_NO_MORE_ITEMS;
  const RegistryFile::Entry& entry = entries[index];
  if (entry.name.size() >= *nameLength) return ERROR_MORE_DATA;
  std::memcpy(name, entry.name.c_str(), entry.name.size() + 1);
  *nameLength = static_cast<uint32_t>(entry.name.size());
  if (type != nullptr) *type = entry.type;
  if (dataLength == nullptr) return ERROR_SUCCESS;
  uint32_t capacity = *dataLength;
  *dataLength = static_cast<uint32_t>(entry.data.size());
  if (data == nullptr) return ERROR_SUCCESS;
  if (entry.data.size() > capacity) return ERROR_MORE_DATA;
  std::memcpy(data, entry.data.data(), entry.data.size());
  return ERROR_SUCCESS;
}

int32_t RegSetValueExA(HKEY key, const char* valueName, uint32_t type, const uint8_t* data,
                       uint32_t dataSize) {
  RegistryValueData value{valueName, type, data, dataSize};
  return RegSetValuesA(key, &value, 1);
}

int32_t RegSetValuesA(HKEY key, const RegistryValueData* values, uint32_t count) {
  if (int32_t failure = Failure(RegistryStep::kSetValue)) return failure;
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  if ((key->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  if (values == nullptr && count != 0) return ERROR_INVALID_PARAMETER;
  for (uint32_t i = 0; i < count; ++i) {
    if (int32_t error = CheckValue(values[i])) return error;
  }
  std::string folder = KeyFolder(key->parts);
  // The root's folder appears with its first value.
  if (int32_t error = key->parts.empty() ? MakeFolder(folder) : ERROR_SUCCESS) return error;
  if (folder.empty()) return ERROR_FILE_NOT_FOUND;

  // Read, change and replace under the key's lock, or a writer beside this one would
  // lose its values.
  RegistryFile::Lock lock(folder);
  if (lock.Error() != ERROR_SUCCESS) return lock.Error();
  RegistryFile file(folder);
  std::vector<RegistryFile::Entry> entries;
  std::vector<std::string> otherLines;
  if (int32_t error = file.Read(entries, &otherLines)) return error;
  for (uint32_t i = 0; i < count; ++i) SetEntry(entries, values[i]);
  return file.Write(entries, otherLines, [] { return Failure(RegistryStep::kCommit); });
}

void SetRegistryFailureForTesting(RegistryStep step, int32_t error) {
  g_failures[static_cast<size_t>(step)] = error;
}

void ClearRegistryFailuresForTesting() { g_failures.fill(ERROR_SUCCESS); }
