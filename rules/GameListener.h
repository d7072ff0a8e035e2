#pragma once
// Receives the game events of the bus. Every handler does nothing unless overridden. A
// listener removes itself from the bus before it is destroyed.

#include "rules/GameEvent.h"

class GameListener {
 public:
  virtual ~GameListener();

  virtual void OnGameBegin(GameEvent* event);     // 10
  virtual void OnGameOver(GameEvent* event);      // 11, a GameEventRanking
  virtual void OnRefresh(GameEvent* event);       // 17
  virtual void OnPlayersReady(GameEvent* event);  // 18
  virtual void OnRoundStart(GameEvent* event);    // 12, a GameEventValue
  virtual void OnRoundEnd(GameEvent* event);      // 13, a GameEventValue
  virtual void OnPause(GameEvent* event);         // 14
  virtual void OnResume(GameEvent* event);        // 15
  virtual void OnBonusRound(GameEvent* event);    // 16

  // The names the game's screens know events 10, 14 and 15 by. The bus calls the
  // operations above, which hand the event on to these unless they are overridden
  // themselves; a listener overrides one name of each pair.
  virtual void OnGameBegins(GameEvent* event);   // 10
  virtual void OnGamePaused(GameEvent* event);   // 14
  virtual void OnGameResumed(GameEvent* event);  // 15
};
