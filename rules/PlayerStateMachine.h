#pragma once
// The state machine of each game player's turn.

#include "rules/TableStateMachine.h"

class GamePlayer;

using PlayerStateMachine = TableStateMachine<GamePlayer>;

template <>
const ClassRecord* TableStateMachine<GamePlayer>::StaticClassId();
