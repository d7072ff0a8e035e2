#include "core/profiles/PlayerStore.h"

#include <algorithm>

#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/FileNames.h"
#include "core/storage/Folders.h"
#include "core/storage/LogFile.h"
#include "core/storage/PropertyFile.h"
#include "os/kernel32/Files.h"

ORBQUIZ_DEFINE_CLASS_RECORD(PlayerStore, Object)

PlayerStore* PlayerStore::instance_ = nullptr;

namespace {

bool FileExists(const std::string& path) { return OpenFile(path.c_str(), OF_EXIST) != HFILE_ERROR; }

// A property file for one of the store's files.
Ref<PropertyFile> MakeFile(StorageMode mode) {
  Ref<PropertyFile> file(new PropertyFile());
  file->SetStorageMode(mode);
  return file;
}

// The player an item of the list describes; null for an item that is not a node or
// whose type names no player class. An edited list must not reach the global
// variables, so their types never go to the factory.
Ref<Player> CreatePlayer(PropertyAbstract* item) {
  PropertyNode* node = item != nullptr ? item->AsNode() : nullptr;
  if (node == nullptr || IsVariableType(node->TypeName())) return nullptr;
  Ref<Object> created(ObjectFactory::Instance()->Create(node));
  return Ref<Player>(ObjectCast<Player>(created.get()));
}

}  // namespace

PlayerStore* PlayerStore::Create(const std::string& version, bool scrambled) {
  std::string tag = version.empty() ? GlobalVariables::String("PLAYERS_VERSION") : version;
  return CreateProcessWide(instance_, std::move(tag), scrambled);
}

void PlayerStore::ReleaseInstance() { ReleaseProcessWide(instance_); }

PlayerStore::PlayerStore(std::string version, bool scrambled)
    : version_(std::move(version)), scrambled_(scrambled) {}

PlayerStore::~PlayerStore() {
  current_ = nullptr;
  players_.clear();
}

StorageMode PlayerStore::GetStorageMode() const {
  return scrambled_ ? kStorageScrambledDisk : kStoragePlainDisk;
}

std::string PlayerStore::PlayersFolder() const {
  std::string folder = GetGameFolder() + "/" + playersFolderName_;
  CreateDirectoryPath(folder);
  return folder;
}

std::string PlayerStore::ListFilePath() const { return PlayersFolder() + "/players.plrs"; }

std::string PlayerStore::PlayerFilePath(const std::string& name) const {
  return PlayersFolder() + "/" + EscapeFileName(name, false) + ".plr";
}

std::string PlayerStore::SaveGameFolder(const std::string& name) const {
  return GetGameFolder() + "/" + saveGameFolderName_ + "/" + EscapeFileName(name, false);
}

void PlayerStore::Load() {
  // Saves killed before their rename leave their temporary files; nothing else ever
  // would remove them.
  RemoveStaleTemporaries(PlayersFolder());
  LoadList();
  LoadProfileFile();
}

bool PlayerStore::LoadList() {
  const std::string list = ListFilePath();
  Ref<PropertyFile> file = MakeFile(GetStorageMode());
  if (!file->Load(list)) {
    // A list that is there but cannot be read still holds the profiles: it must
    // survive the save that follows.
    if (FileExists(StorageFileName(GetStorageMode(), list))) {
      keepOldList_ = true;
      LogEvent("players: the player list " + list + " could not be read; it is kept");
    }
    return false;
  }
  PropertyNode* node = file->GetNode("players");
  if (node == DUMMY_NODE) keepOldList_ = true;
  ReadList(node);
  return true;
}

void PlayerStore::ReadList(PropertyNode* node) {
  if (node == nullptr) return;
  const std::string version = node->GetString("version", std::string());
  // A store made before the version was known takes the list's, and a list without
  // one is not known to be of another version: only a known difference discards.
  if (version_.empty()) version_ = version;
  if (!node->HasChild("playernames")) {
    keepOldList_ = true;
  } else if (version == version_ || version.empty()) {
    ReadPlayers(node->GetVector("playernames"));
  } else {
    LogEvent("players: the list of version " + version + " is discarded for version " + version_);
    DiscardPlayers(node->GetVector("playernames"));
  }
  if (!players_.empty()) ChooseCurrentPlayer(node->GetString("currentplayer", std::string()));
}

void PlayerStore::ReadPlayers(PropertyVector* items) {
  if (items == DUMMY_VECTOR) keepOldList_ = true;
  for (const auto& item : items->Children()) {
    Ref<Player> player = CreatePlayer(item.get());
    if (player) {
      players_.push_back(player);
    } else {
      keepOldList_ = true;
    }
  }
}

// A list of another version is given up on purpose: its players' files and saved games
// go with it. The names come from the file, so they reach the disk only escaped.
void PlayerStore::DiscardPlayers(PropertyVector* items) {
  if (items->Count() == 0) return;
  const StorageMode mode = GetStorageMode();
  for (const auto& item : items->Children()) {
    PropertyNode* node = item->AsNode();
    const std::string name = node ? node->GetString("name", std::string()) : std::string();
    DeleteDirectory(SaveGameFolder(name));
    DeleteFileA(StorageFileName(mode, PlayerFilePath(name)).c_str());
  }
  Save();
}

// A list edited or damaged by hand may name no listed player: the first one serves.
void PlayerStore::ChooseCurrentPlayer(const std::string& name) {
  current_ = FindPlayer(name);
  if (current_ == nullptr) current_ = players_.front().get();
}

void PlayerStore::LoadProfileFile() {
  if (current_ == nullptr) return;
  Ref<PropertyFile> file = MakeFile(GetStorageMode());
  const std::string path = PlayerFilePath(current_->GetName());
  if (file->Load(path)) {
    current_->ReadProfileFile(file->GetNode("player"));
  } else if (FileExists(StorageFileName(GetStorageMode(), path))) {
    LogEvent("players: the player file " + path + " could not be read");
  }
}

bool PlayerStore::Save() {
  if (instance_ == nullptr) return false;
  Ref<PropertyNode> list(new PropertyNode("players", "Players"));
  WriteList(list.get());
  Ref<PropertyFile> file = MakeFile(GetStorageMode());
  file->Add(list.get());
  file->SetSavePath(ListFilePath());
  bool saved = (!keepOldList_ || MoveUnreadableListAside()) && file->Save();
  if (!saved) LogEvent("players: the player list " + ListFilePath() + " could not be saved");
  // Written even when the list was not: the profile is the player's own.
  return SaveProfileFile() && saved;
}

bool PlayerStore::SaveProfileFile() {
  if (current_ == nullptr) return true;
  Ref<PropertyNode> node(new PropertyNode("player", "Player"));
  current_->WriteProfileFile(node.get());
  if (node->NameMapOrder().empty()) return true;
  Ref<PropertyFile> file = MakeFile(GetStorageMode());
  file->Add(node.get());
  file->SetSavePath(PlayerFilePath(current_->GetName()));
  if (file->Save()) return true;
  LogEvent("players: the player file " + file->GetSavePath() + " could not be saved");
  return false;
}

// Renames the list to the first free "<list>.damaged", "<list>.damaged-2", ... name;
// an existing file of such a name is never replaced.
bool PlayerStore::MoveUnreadableListAside() {
  const std::string stored = StorageFileName(GetStorageMode(), ListFilePath());
  if (!FileExists(stored)) {
    keepOldList_ = false;
    return true;
  }
  for (int n = 1; n <= 1000; ++n) {
    std::string aside = stored + ".damaged";
    if (n > 1) aside.append("-").append(std::to_string(n));
    if (MoveFileExA(stored.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
      LogEvent("players: the unreadable player list was moved to " + aside);
      ShareWithLocalUsers(aside);
      setAsidePath_ = aside;
      keepOldList_ = false;
      return true;
    }
    if (!FileExists(aside)) return false;
  }
  return false;
}

void PlayerStore::WriteList(PropertyNode* node) {
  if (node == nullptr) return;
  node->Add(new PropertyValue("version", version_, Typing::Untyped));
  if (current_ != nullptr) {
    node->Add(new PropertyValue("currentplayer", current_->GetName(), Typing::Untyped));
  }
  Ref<PropertyVector> names(new PropertyVector("playernames"));
  for (const auto& player : players_) {
    Ref<PropertyNode> entry(new PropertyNode("", player->ClassId()->name));
    player->Write(entry.get());
    names->Add(entry.get());
  }
  node->Add(names.get());
}

void PlayerStore::AddPlayer(Player* player) {
  if (player == nullptr) return;
  players_.emplace_back(player);
  if (players_.size() == 1) current_ = player;
}

Player* PlayerStore::FindPlayer(const std::string& name) const {
  for (const auto& player : players_) {
    if (player->GetName() == name) return player.get();
  }
  return nullptr;
}

bool PlayerStore::SetCurrentPlayer(Player* player) {
  if (player != nullptr && std::find(players_.begin(), players_.end(), player) == players_.end()) {
    return false;
  }
  current_ = player;
  return true;
}
