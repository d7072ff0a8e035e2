/*
 * Defines the class record that ties TurnState to its base, Object.
 */
#include "rules/TurnState.h"

ORBQUIZ_DEFINE_CLASS_RECORD(TurnState, Object)

TurnState::TurnState() = default;
TurnState::~TurnState() = default;
