#pragma once
// Events about the flow of the game, posted by the game controller through the bus.
// Not counted objects: the bus owns each event for the length of one post.

#include <cstdint>
#include <vector>

class GamePlayer;

class GameEvent {
 public:
  // 10 game begins, 11 game over, 12 round starts, 13 round ends, 14 paused, 15 resumed,
  // 16 bonus round, 17 refresh, 18 players ready.
  explicit GameEvent(int32_t id) : id(id) {}
  virtual ~GameEvent();

  int32_t id;
};

// Rounds starting or ending (12, 13): the round number.
class GameEventValue : public GameEvent {
 public:
  GameEventValue(int32_t id, int32_t value) : GameEvent(id), value(value) {}
  ~GameEventValue() override;

  int32_t value;
};

// Game over (11): every player, most wedges first, equal counts in turn order.
class GameEventRanking : public GameEvent {
 public:
  GameEventRanking(int32_t id, std::vector<GamePlayer*> players)
      : GameEvent(id), players(std::move(players)) {}
  ~GameEventRanking() override;

  // Owned elsewhere; a listener copies what it wants to keep.
  std::vector<GamePlayer*> players;
};
