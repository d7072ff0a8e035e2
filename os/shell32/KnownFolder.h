#pragma once
// Known folders of shell32.

#include <cstdint>

#include "os/kernel32/Files.h"

// The folder for application data. Here it is the user's own data folder:
// $XDG_DATA_HOME, else ~/.local/share.
constexpr int CSIDL_COMMON_APPDATA = 0x0023;

// Writes the folder's path (without a trailing "/") into `path`, which holds MAX_PATH
// characters. The folder is not created. False for any other folder id, when no
// absolute path can be found, or when it does not fit.
bool SHGetSpecialFolderPathA(char* path, int folder);

// While set, every look-up fails as if no folder could be found.
void FailFolderLookupForTesting(bool fail);
