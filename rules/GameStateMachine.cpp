/*
 * Gives the controller's instantiation of the table machine its own class record, named
 * "GameStateMachine".
 */
#include "rules/GameStateMachine.h"

template <>
const ClassRecord* TableStateMachine<GameController>::StaticClassId() {
  static const ClassRecord* const bases[] = {StateMachine::StaticClassId(), nullptr};
  static const ClassRecord record{"GameStateMachine", bases};
  return &record;
}
