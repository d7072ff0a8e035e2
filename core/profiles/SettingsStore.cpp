#include "core/profiles/SettingsStore.h"

#include <algorithm>
#include <cstring>

#include "core/object/Ref.h"
#include "core/profiles/GameOptions.h"
#include "core/profiles/RegistryValue.h"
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

int32_t WriteChild(const std::string& registryPath, PropertyAbstract* child) {
  RegistryValue value(registryPath + "\\" + child->Name());
  PropertyValue* text = child->AsValue() ? child->AsValue() : DUMMY_VALUE;
  if (child->TypeName() == "String") return value.WriteString(text->ToString());
  if (child->TypeName() == "Boolean") return value.WriteDword(text->ToBool() ? 1 : 0);
  return value.WriteDword(static_cast<uint32_t>(text->ToInt()));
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
  bool allWritten = true;
  for (PropertyAbstract* child : node->NameMapOrder()) {
    allWritten = WriteChild(registryPath_, child) == ERROR_SUCCESS && allWritten;
  }
  return allWritten;
}

void SettingsStore::LoadRegistry() {
  Ref<PropertyNode> node = new PropertyNode(kNodeName, "");
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, registryPath_.c_str(), KEY_QUERY_VALUE, &key) ==
      ERROR_SUCCESS) {
    uint32_t count = 0;
    if (RegQueryInfoKeyA(key, &count) != ERROR_SUCCESS) count = 0;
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
