#pragma once
// One value in the registry, named by a path "subkey\name" below a root key.

#include <cstdint>
#include <string>

#include "os/advapi32/Registry.h"

// "Software\Olvex\Games\" followed by the "GAME_ID" text: the key of the game's settings
// under HKEY_CURRENT_USER.
std::string GetRegistryBasePath();

class RegistryValue {
 public:
  // The path is divided as SplitPath divides it.
  explicit RegistryValue(const std::string& path, HKEY rootKey = HKEY_CURRENT_USER);

  // Every "/" becomes "\"; one trailing "\" is dropped; the rest divides at its last "\"
  // into subkey and value name. Without a "\" after the first character the subkey is
  // empty and the value name is the whole path.
  void SplitPath(const std::string& path);

  // Create the subkey (with write access) and set the value, as REG_DWORD or as REG_SZ
  // with its terminating zero. Answer ERROR_SUCCESS or the registry's error; `Written`
  // tells whether the value was set.
  int32_t WriteDword(uint32_t value);
  int32_t WriteString(const std::string& text);

  const std::string& Subkey() const { return subkey_; }
  const std::string& ValueName() const { return valueName_; }
  bool Written() const { return written_; }

 private:
  int32_t Write(uint32_t type, const uint8_t* data, uint32_t size);

  HKEY rootKey_;
  // Open only while a write runs.
  HKEY openKey_ = nullptr;
  std::string valueName_;
  std::string subkey_;
  bool written_ = false;
  uint32_t dword_ = 0;
  std::string string_;
};
