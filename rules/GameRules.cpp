/*
 * Holds settings without any logic; their defaults stand in the header.
 */
#include "rules/GameRules.h"

ORBQUIZ_DEFINE_CLASS_RECORD(GameRules, Object)

GameRules::GameRules() = default;
GameRules::~GameRules() = default;
