#pragma once
// The run without a display: the script drives the game in game time and the
// screenshots are the frames the game finished.

#include <string>

#include "host/GameSession.h"

// The process's exit status.
int RunHeadless(const HostOptions& options, PluginLibrary& library);
