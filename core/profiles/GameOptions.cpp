/*
 * Defines the class record, naming GameSettings as base, and the destructor.
 */
#include "core/profiles/GameOptions.h"

ORBQUIZ_DEFINE_CLASS_RECORD(GameOptions, GameSettings)

GameOptions::~GameOptions() = default;
