#pragma once
// Where a running game stands: the round, whose turn it is, the time played and the
// last roll.

#include <cstdint>

#include "core/object/Object.h"

class TurnState : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  TurnState();
  ~TurnState() override;

  // 0 for the first round.
  int32_t round = 0;
  // Index of the current player in the player list.
  int32_t currentPlayer = 0;
  // Milliseconds of unpaused play.
  int32_t gameTime = 0;
  // The last die roll; -1 before the first.
  int32_t roll = -1;
  // Set when a player wins in the first round: the game ends with that round, so that
  // everyone has had as many turns.
  bool lastRound = false;
};
