// The player list with its profiles (plain, as the scrambled form only adds the
// scrambling the property-file target covers). What loads saves and reads back the
// same, and no file but the listed players' own is ever deleted, whatever names the
// list holds.
#include <string>
#include <vector>

#include "core/CoreClasses.h"
#include "core/object/Ref.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/storage/Folders.h"
#include "fuzz/FuzzSupport.h"
#include "rules/RulesClasses.h"

namespace {

// Files no player's name can reach: an escaped name never starts with "_k".
std::vector<std::string> Sentinels() {
  const std::string game = GetGameFolder();
  return {GetDataFolder() + "/_keep", game + "/_keep", game + "/savegames/_keep/slot.sav",
          game + "/players/_keep.plr", game + "/players/_keep.plr.!"};
}

void SetString(const std::string& name, const std::string& text) {
  Ref<PropertyValue> value(new PropertyValue(name, text, Typing::Typed));
  GlobalVariables::StoreString(value.get());
}

struct Snapshot {
  std::vector<std::string> names;
  std::string current;
  bool operator==(const Snapshot&) const = default;
};

Snapshot SnapshotOf(PlayerStore* store) {
  Snapshot snapshot;
  for (const auto& player : store->Players()) snapshot.names.push_back(player->GetName());
  if (store->GetCurrentPlayer() != nullptr) snapshot.current = store->GetCurrentPlayer()->GetName();
  return snapshot;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchFolder();
  GlobalVariables::Create();
  SetString("GAME_NAME", "Orbquiz");
  SetString("PLAYERS_VERSION", "1");
  RegisterCoreClasses();
  RegisterRulesClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string game = GetGameFolder();
  RemoveTree(game);
  for (const std::string& sentinel : Sentinels()) WriteBytes(sentinel, "keep");
  WriteBytes(game + "/players/players.plrs", data, size);

  PlayerStore* store = PlayerStore::Create("1", false);
  store->Load();
  const Snapshot loaded = SnapshotOf(store);
  const bool saved = store->Save();
  for (const std::string& sentinel : Sentinels()) {
    Check(Exists(sentinel), "no file but the players' own is deleted");
  }
  if (saved) {
    PlayerStore* again = PlayerStore::Create("1", false);
    again->Load();
    Check(SnapshotOf(again) == loaded, "the saved players read back the same");
  }
  PlayerStore::ReleaseInstance();
  return 0;
}
