#pragma once
// What the path finder needs to know about the running game: the board to search and
// the current player's standing for the hub rule. The game controller implements it and
// registers itself with PathFinder::SetGame for as long as it exists.

#include <cstdint>

class Board;

class PathFinderGame {
 public:
  virtual ~PathFinderGame() = default;

  // The running game's board; null when there is none.
  virtual Board* GetBoard() const = 0;
  // Wedges held by the player whose turn it is; -1 when no player has the turn.
  virtual int32_t CurrentPlayerWedgeCount() const = 0;
  // Wedges a player needs before the hub can win the game.
  virtual int32_t WedgesNeeded() const = 0;
  // True when the hub must be reached with an exact roll.
  virtual bool ExactHubRollRequired() const = 0;
};
