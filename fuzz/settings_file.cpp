// The settings: the file of the game's registry key. What loads saves and reads back
// the same, and lines that do not read as values survive the save.
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "core/profiles/GameSettings.h"
#include "core/profiles/SettingsStore.h"
#include "core/properties/GlobalVariables.h"
#include "fuzz/FuzzSupport.h"
#include "os/advapi32/RegistryFile.h"

namespace {

std::vector<int32_t> ValuesOf(const GameSettings* settings) {
  return {settings->GetFullscreen(), settings->GetFullscreenWarning(), settings->GetUseHardware(),
          settings->GetUseHints(),   settings->GetSoundVolume(),       settings->GetMusicVolume()};
}

std::string KeyFolder() {
  return ScratchFolder() + "/config/orbquiz/registry/software/olvex/games/quiz";
}

std::string KeyFile() { return KeyFolder() + "/" + RegistryFile::kFileName; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchFolder();
  GlobalVariables::Create();
  Ref<PropertyValue> id(new PropertyValue("GAME_ID", std::string_view("quiz"), Typing::Typed));
  GlobalVariables::StoreString(id.get());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteBytes(KeyFile(), data, size);
  std::vector<RegistryFile::Entry> entries;
  std::vector<std::string> otherLines;
  RegistryFile(KeyFolder()).Read(entries, &otherLines);
  SettingsStore* store = SettingsStore::Create(nullptr);
  const std::vector<int32_t> loaded = ValuesOf(store->GetSettings());
  if (store->Save()) {
    const std::string written = ReadBytes(KeyFile());
    for (const std::string& line : otherLines) {
      Check(written.find(line + "\n") != std::string::npos, "lines of other values survive a save");
    }
    SettingsStore* again = SettingsStore::Create(nullptr);
    Check(ValuesOf(again->GetSettings()) == loaded, "the saved settings read back the same");
  }
  SettingsStore::ReleaseInstance();
  return 0;
}
