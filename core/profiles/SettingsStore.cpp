#include "core/profiles/SettingsStore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/object/Ref.h"
#include "core/profiles/GameOptions.h"
#include "core/profiles/RegistryValue.h"
#include "core/storage/LogFile.h"
#include "os/advapi32/Registry.h"

ORBQUIZ_DEFINE_CLASS_RECORD(SettingsStore, Object)

SettingsStore* SettingsStore::instance_ = nullptr;

namespace {

// The name the settings node has always had.
const char kNodeName[] = "GameSettngs";

// Buffer size for a value's name and for its data.
constexpr uint32_t kBufferSize = 260;

// The value at `index` as an untyped child of the node: a string with its text, a
// DWORD with its decimal number. Other types and values that do not fit are skipped.
void AddRegistryValue(HKEY key, uint32_t index, PropertyNode* node) {
  char name[kBufferSize];
  uint8_t data[kBufferSize];
  uint32_t nameLength = kBufferSize, dataLength = kBufferSize, type = 0;
  if (RegEnumValueA(key, index, name, &nameLength, &type, data, &dataLength) != ERROR_SUCCESS) {
    return;
  }
  std::string valueName(name, nameLength);
  if (type == REG_SZ) {
    // The stored length counts; the zero at its end may be missing.
    const char* text = reinterpret_cast<const char*>(data);
    node->Add(new PropertyValue(valueName, std::string_view(text, strnlen(text, dataLength)),
                                Typing::Untyped));
  } else if (type == REG_DWORD && dataLength == sizeof(uint32_t)) {
    uint32_t dword = 0;
    std::memcpy(&dword, data, sizeof dword);
    // Read back as the signed number it was saved from.
    node->Add(new PropertyValue(valueName, static_cast<int32_t>(dword), Typing::Untyped));
  }
}

void ReadFlag(PropertyNode* node, const char* name, bool& flag) {
  if (!node->HasChild(name)) return;
  // DWORDs arrive as decimal text, and their convention is 0 or 1.
  std::string text = node->GetValue(name)->ToString();
  flag = !(text.empty() || text == "false" || text == "0");
}

// The bytes of one setting as the registry keeps it: a string with its terminating
// zero, anything else as a DWORD.
struct SettingBytes {
  std::string name;
  uint32_t type = REG_DWORD;
  std::string data;
};

SettingBytes BytesOf(PropertyAbstract* child) {
  SettingBytes bytes{child->Name(), REG_DWORD, std::string()};
  PropertyValue* text = child->AsValue() ? child->AsValue() : DUMMY_VALUE;
  if (child->TypeName() == "String") {
    bytes.type = REG_SZ;
    std::string value = text->ToString();
    bytes.data.assign(value.c_str(), value.size() + 1);
    return bytes;
  }
  uint32_t dword = child->TypeName() == "Boolean" ? (text->ToBool() ? 1u : 0u)
                                                  : static_cast<uint32_t>(text->ToInt());
  bytes.data.assign(reinterpret_cast<const char*>(&dword), sizeof dword);
  return bytes;
}

// Every setting in one replacement of the key's values: a save that fails or is cut
// short leaves all of the last save's values, never a mix of two.
int32_t WriteAll(const std::string& registryPath, const std::vector<SettingBytes>& settings) {
  std::vector<RegistryValueData> values;
  for (const SettingBytes& setting : settings) {
    values.push_back({setting.name.c_str(), setting.type,
                      reinterpret_cast<const uint8_t*>(setting.data.data()),
                      static_cast<uint32_t>(setting.data.size())});
  }
  HKEY key = nullptr;
  int32_t result = RegCreateKeyExA(HKEY_CURRENT_USER, registryPath.c_str(), KEY_WRITE, &key);
  if (result != ERROR_SUCCESS) return result;
  result = RegSetValuesA(key, values.data(), static_cast<uint32_t>(values.size()));
  RegCloseKey(key);
  return result;
}

}  // namespace

SettingsStore::SettingsStore(GameSettings* settings)
    : settings_(settings ? settings : new GameOptions()) {}

SettingsStore::~SettingsStore() = default;

SettingsStore* SettingsStore::Create(GameSettings* settings) {
  SettingsStore* store = CreateProcessWide(instance_, settings);
  store->SetRegistryPath(GetRegistryBasePath());
  store->LoadRegistry();
  return store;
}

void SettingsStore::ReleaseInstance() { ReleaseProcessWide(instance_); }

void SettingsStore::SetRegistryPath(const std::string& path) {
  registryPath_ = path;
  std::replace(registryPath_.begin(), registryPath_.end(), '/', '\\');
}

bool SettingsStore::Save() {
  Ref<PropertyNode> node = new PropertyNode(kNodeName, "");
  settings_->Write(node.get());
  std::vector<SettingBytes> settings;
  for (PropertyAbstract* child : node->NameMapOrder()) settings.push_back(BytesOf(child));
  const int32_t result = WriteAll(registryPath_, settings);
  if (result == ERROR_SUCCESS) return true;
  LogEvent("settings: saving to " + registryPath_ + " failed with error " + std::to_string(result));
  return false;
}

void SettingsStore::LoadRegistry() {
  Ref<PropertyNode> node = new PropertyNode(kNodeName, "");
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, registryPath_.c_str(), KEY_QUERY_VALUE, &key) ==
      ERROR_SUCCESS) {
    uint32_t count = 0;
    if (int32_t error = RegQueryInfoKeyA(key, &count)) {
      count = 0;
      LogEvent("settings: reading " + registryPath_ + " failed with error " +
               std::to_string(error));
    }
    for (uint32_t index = 0; index < count; ++index) AddRegistryValue(key, index, node.get());
    RegCloseKey(key);
  }
  ReadFlags(node.get());
  if (!shutdownCorrect_) {
    settings_->SetFullscreen(false);
  } else {
    shutdownCorrect_ = false;
  }
}

void SettingsStore::WriteFlags(PropertyNode* node) const {
  settings_->Write(node);
  node->AddBoolean("dontuseregistry", dontUseRegistry_, Typing::Untyped);
  node->AddBoolean("shutdowncorrect", shutdownCorrect_, Typing::Untyped);
  node->AddBoolean("fatalerror", fatalError_, Typing::Untyped);
}

void SettingsStore::ReadFlags(PropertyNode* node) {
  settings_->Read(node);
  ReadFlag(node, "dontuseregistry", dontUseRegistry_);
  ReadFlag(node, "shutdowncorrect", shutdownCorrect_);
  ReadFlag(node, "fatalerror", fatalError_);
}
