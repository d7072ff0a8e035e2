#pragma once
// The players of a game in turn order.

#include <vector>

#include "core/object/Object.h"
#include "core/object/Ref.h"

class GamePlayer;

class PlayerList : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  PlayerList();
  ~PlayerList() override;

  // Appends the player with a reference of the list's own; null is ignored.
  void Add(GamePlayer* player);

  int Count() const { return static_cast<int>(players_.size()); }
  // The player at `index`, or null outside the list.
  GamePlayer* At(int index) const;
  // The player's place in the list, or -1.
  int IndexOf(const GamePlayer* player) const;
  const std::vector<Ref<GamePlayer>>& Players() const { return players_; }

 private:
  std::vector<Ref<GamePlayer>> players_;
};
