#pragma once
// Receives the player events of the bus. Every handler does nothing unless overridden.
// A listener removes itself from the bus before it is destroyed.

#include "rules/PlayerEvent.h"

class PlayerListener {
 public:
  virtual ~PlayerListener();

  virtual void OnTurnStart(PlayerEvent* event);          // 31, a PlayerEventData
  virtual void OnTurnEnd(PlayerEvent* event);            // 32, a PlayerEventData
  virtual void OnRollAgain(PlayerEvent* event);          // 33, a PlayerEventData
  virtual void OnDieThrow(PlayerEvent* event);           // 34, a PlayerEventData
  virtual void OnDestinationChoice(PlayerEvent* event);  // 35, a PlayerEventTargets
  virtual void OnArrival(PlayerEvent* event);            // 36, a PlayerEventData
  virtual void OnQuestion(PlayerEvent* event);           // 37, a PlayerEventData
  virtual void OnAnswerResult(PlayerEvent* event);       // 38, a PlayerEventData

  // The names the game's screens know events 34 and 35 by. The bus calls the operations
  // above, which hand the event on to these unless they are overridden themselves; a
  // listener overrides one name of each pair.
  virtual void OnDieThrown(PlayerEvent* event);          // 34
  virtual void OnChooseDestination(PlayerEvent* event);  // 35
};
