/*
 * Splits a path into a subkey and a value name, then writes a number or a string there. The
 * constructor does the split once. Both typed writers keep their argument in a member and pass its
 * bytes to one shared routine, which creates the key, sets the value and closes the key again.
 */
#include "core/profiles/RegistryValue.h"

#include <algorithm>

#include "core/properties/GlobalVariables.h"

std::string GetRegistryBasePath() {
  // While no "GAME_ID" is stored the id is empty, and the path ends in its backslash.
  return "Software\\Olvex\\Games\\" + GlobalVariables::GetGameId();
}

RegistryValue::RegistryValue(const std::string& path, HKEY rootKey) : rootKey_(rootKey) {
  SplitPath(path);
}

void RegistryValue::SplitPath(const std::string& path) {
  std::string normal = path;
  std::replace(normal.begin(), normal.end(), '/', '\\');
  if (!normal.empty() && normal.back() == '\\') normal.pop_back();
  size_t last = normal.rfind('\\');
  // "A/B/C" gives subkey "A\B" and name "C"; "\C" has its only backslash at 0 and stays whole.
  if (last == std::string::npos || last == 0) {
    subkey_.clear();
    valueName_ = normal;
    return;
  }
  subkey_ = normal.substr(0, last);
  valueName_ = normal.substr(last + 1);
}

int32_t RegistryValue::WriteDword(uint32_t value) {
  dword_ = value;
  return Write(REG_DWORD, reinterpret_cast<const uint8_t*>(&dword_), sizeof dword_);
}

int32_t RegistryValue::WriteString(const std::string& text) {
  string_ = text;
  return Write(REG_SZ, reinterpret_cast<const uint8_t*>(string_.c_str()),
               static_cast<uint32_t>(string_.size() + 1));
}

int32_t RegistryValue::Write(uint32_t type, const uint8_t* data, uint32_t size) {
  int32_t result = RegCreateKeyExA(rootKey_, subkey_.c_str(), KEY_WRITE, &openKey_);
  if (result != ERROR_SUCCESS) return result;
  result = RegSetValueExA(openKey_, valueName_.c_str(), type, data, size);
  written_ = result == ERROR_SUCCESS;
  RegCloseKey(openKey_);
  openKey_ = nullptr;
  return result;
}
