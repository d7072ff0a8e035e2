#pragma once
// The game controller's state machine.

#include "rules/TableStateMachine.h"

class GameController;

using GameStateMachine = TableStateMachine<GameController>;

template <>
const ClassRecord* TableStateMachine<GameController>::StaticClassId();
