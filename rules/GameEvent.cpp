/*
 * The virtual destructors let the bus destroy derived events through GameEvent.
 */
#include "rules/GameEvent.h"

GameEvent::~GameEvent() = default;
GameEventValue::~GameEventValue() = default;
GameEventRanking::~GameEventRanking() = default;
