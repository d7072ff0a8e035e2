#pragma once
// The player profiles: one list file in the game folder holds every profile, and one
// of them is the current player.

#include <string>
#include <vector>

#include "core/object/Object.h"
#include "core/object/ProcessWide.h"
#include "core/object/Ref.h"
#include "core/profiles/Player.h"
#include "core/properties/PropertyNode.h"
#include "core/storage/StorageMode.h"

class PlayerStore : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Creates the singleton (replacing one that exists) with one reference held by the
  // process-wide pointer. An empty version takes the "PLAYERS_VERSION" string.
  static PlayerStore* Create(const std::string& version, bool scrambled);
  // Releases the singleton's reference and clears the pointer.
  static void ReleaseInstance();
  static PlayerStore* Get() { return instance_; }

  ~PlayerStore() override;

  // Removes what saves killed before their rename left in the players folder, then
  // reads the list file, then the current player's own file.
  void Load();
  // Writes the list file, then the current player's own file when it has content.
  // False when either was not written (the profiles stay in memory, and a list that
  // could not be read is never replaced before it has been moved aside).
  //
  // The list decides who the players are and who is current; a player's own file is
  // read only for the current player the list names, as it is. So after a crash
  // between the two writes the list comes back as of this save and the player's own
  // file as of the save before (or not at all for a player whose first file was
  // never written): each file is whole, and neither is lost.
  bool Save();

  // Appends the player; the first player of an empty store becomes the current one.
  void AddPlayer(Player* player);
  // The first player of exactly that name, or null.
  Player* FindPlayer(const std::string& name) const;
  const std::vector<Ref<Player>>& Players() const { return players_; }
  int PlayerCount() const { return static_cast<int>(players_.size()); }

  Player* GetCurrentPlayer() const { return current_; }
  // Only a listed player (or null) can be current; false, with nothing changed, for
  // any other.
  bool SetCurrentPlayer(Player* player);

  const std::string& GetVersion() const { return version_; }
  StorageMode GetStorageMode() const;

  // The list file and a player's own file, before the ".!" of the scrambled mode; the
  // players folder is created on the way.
  std::string ListFilePath() const;
  std::string PlayerFilePath(const std::string& name) const;
  // The folder of a player's saved games.
  std::string SaveGameFolder(const std::string& name) const;
  // Where an unreadable list was moved, or empty when none was.
  const std::string& SetAsidePath() const { return setAsidePath_; }

  // Creates the players of a list node of the store's version; a list of another
  // version has its players' files and saved games deleted and is saved again empty.
  // Only known versions differ: a list without a version is read, and a store made
  // with an empty version takes the list's.
  virtual void ReadList(PropertyNode* node);
  virtual void WriteList(PropertyNode* node);

 private:
  template <class T, class... Args>
  friend T* CreateProcessWide(T*& instance, Args&&... args);

  PlayerStore(std::string version, bool scrambled);

  std::string PlayersFolder() const;
  bool LoadList();
  void ReadPlayers(PropertyVector* items);
  void DiscardPlayers(PropertyVector* items);
  void ChooseCurrentPlayer(const std::string& name);
  void LoadProfileFile();
  bool SaveProfileFile();
  bool MoveUnreadableListAside();

  static PlayerStore* instance_;

  std::vector<Ref<Player>> players_;
  std::string version_;
  std::string playersFolderName_ = "players";
  std::string saveGameFolderName_ = "savegames";
  Player* current_ = nullptr;  // one of players_, not counted
  bool scrambled_;
  // Set when the list file on disk holds something the store could not take in; the
  // file is moved aside before the first save replaces it.
  bool keepOldList_ = false;
  std::string setAsidePath_;
};
