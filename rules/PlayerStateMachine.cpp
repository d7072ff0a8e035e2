/*
 * Gives the GamePlayer state machine its own class record, with StateMachine as its base.
 */
#include "rules/PlayerStateMachine.h"

template <>
const ClassRecord* TableStateMachine<GamePlayer>::StaticClassId() {
  static const ClassRecord* const bases[] = {StateMachine::StaticClassId(), nullptr};
  static const ClassRecord record{"PlayerStateMachine", bases};
  return &record;
}
