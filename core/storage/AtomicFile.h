#pragma once
// Replacing a file so that its old content survives every failure.

#include <string>
#include <string_view>

// Writes `bytes` to a new temporary file in the same folder as `path` (named "<path>.~"
// followed by the writer's process id and two counters), flushes it to the disk,
// renames it over `path` in one step and flushes the folder. On any failure the
// temporary file is removed, `path` keeps what it held, and the answer is false.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Deletes the temporary files of WriteFileAtomically in the folder whose writer no
// longer runs: what a save killed before its rename left behind. Answers how many.
int RemoveStaleTemporaries(const std::string& folder);
