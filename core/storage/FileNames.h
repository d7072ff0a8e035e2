#pragma once
// Helpers for file names and relative paths. Paths use "/" between folders.

#include <string>
#include <string_view>

// The text made safe as one part of a file name: each of space (unless `keepSpaces`),
// "\", "/", "*", "|", ":", "?", '"', "<" and ">" becomes "_d_" with its digit 0 to 9,
// "_" becomes "___", and each control character (the zero byte, 1 to 31 and 127)
// becomes "_x" followed by its two upper-case hex digits and "_"; everything else is
// copied. Different texts give different
// names, and the answer is never "", "." or ".." (those three get names of their own),
// so it always names an entry inside the folder it is joined to.
std::string EscapeFileName(std::string_view text, bool keepSpaces);

// True when the path holds a zero byte: every C call would see it cut there, so the
// file and folder helpers refuse such a path.
bool HoldsZeroByte(std::string_view path);

// Every "\" becomes "/", then every run of "/" becomes one "/".
std::string NormalisePath(std::string_view path);
// The part after the last "/" of the normalised path; all of it when it has none.
std::string GetFileNamePart(std::string_view path);
// The part after the last "." in ASCII lower case; all of the name when it has none.
std::string GetExtensionLower(std::string_view name);
// The part before the last "."; all of the name when it has none.
std::string GetNameWithoutExtension(std::string_view name);
