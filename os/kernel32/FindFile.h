#pragma once
// Folder listings of kernel32.

#include <cstdint>

#include "os/kernel32/Files.h"
#include "os/kernel32/Handle.h"

constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
// A symbolic link, whatever it points to: it never carries the folder attribute, so
// a walk that recurses into folders does not follow it.
constexpr uint32_t FILE_ATTRIBUTE_REPARSE_POINT = 0x400;

struct WIN32_FIND_DATAA {
  uint32_t dwFileAttributes = 0;
  char cFileName[MAX_PATH] = {};
};

// Starts listing the folder named by the pattern's part before its last "/"; the part
// after it selects entries by shell wildcards, where "*" and "*.*" select every entry
// ("." and ".." included). Fills `data` with the first entry, or answers
// INVALID_HANDLE_VALUE when the folder cannot be read or nothing matches.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
// The next entry; false at the end.
bool FindNextFileA(HANDLE find, WIN32_FIND_DATAA* data);
// Ends the listing.
bool FindClose(HANDLE find);
