#pragma once
// Replacing a file so that its old content survives every failure.

#include <string>
#include <string_view>

// Writes `bytes` to a new temporary file in the same folder as `path`, flushes it to
// the disk and renames it over `path` in one step. On any failure the temporary file
// is removed, `path` keeps what it held, and the answer is false.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);
