#pragma once
// Runs a shell command, for tests that check files with the standard tools.

#include <string>

// Everything the command wrote to its standard output (empty when it could not start).
std::string CommandOutput(const std::string& command);
