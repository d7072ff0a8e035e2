/*
 * Holds the players in the order they were added, which makes a position in the vector the
 * player's index.
 */
#include "rules/PlayerList.h"

#include "rules/GamePlayer.h"

ORBQUIZ_DEFINE_CLASS_RECORD(PlayerList, Object)

PlayerList::PlayerList() = default;
PlayerList::~PlayerList() = default;

void PlayerList::Add(GamePlayer* player) {
  if (player != nullptr) players_.emplace_back(player);
}

GamePlayer* PlayerList::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return players_[static_cast<size_t>(index)].get();
}

// Compares addresses, not contents. Null gives -1, since Add stores no null.
int PlayerList::IndexOf(const GamePlayer* player) const {
  for (int i = 0; i < Count(); ++i) {
    if (players_[static_cast<size_t>(i)].get() == player) return i;
  }
  return -1;
}
