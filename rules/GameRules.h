#pragma once
// The settings of one game.

#include <cstdint>

#include "core/object/Object.h"

// The game set-up builds time-attack games; the rules engine itself tells only time
// attack apart (a player without lives ends the game).
enum GameMode : int32_t {
  GameModeSolitaire = 0,
  GameModeTimeAttack = 1,
  GameModeCustom = 2,
};

class GameRules : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  GameRules();
  ~GameRules() override;

  // A GameMode; -1 until set.
  int32_t mode = -1;
  // 0 normal, 1 hard; -1 until set. Only the question dialogs and the recorder read it.
  int32_t difficulty = -1;
  // Wedges a player must hold before an answer on the hub wins.
  int32_t wedgesNeeded = 0;
  // A right answer on any space can win the wedge of the question's category.
  bool wedgeOnAnyQuestion = false;
  // When clear, a player with the wedges needed may enter the hub with any roll larger
  // than the hub's distance.
  bool exactHubRollRequired = false;
};
