#pragma once
// The game's folders, folder creation and removal, and file lengths. Paths are narrow
// texts with "/" between folders; none of the folders below ends with "/".

#include <cstdint>
#include <string>

// The process's current folder; empty when it cannot be read.
std::string GetCurrentDir();
// The folder of the program's executable; empty when it cannot be found.
std::string GetModuleFolder();

// The data folder: the user's data folder followed by "Olvex/Games", created when
// missing. Without a user data folder, the program's folder, else the current folder
// (never the file-system root). Built on the first call, then kept.
std::string GetDataFolder();
// The data folder, "/" and the "GAME_NAME" string, created when missing; the data
// folder itself when there is no user data folder (or no game name). Kept like the
// data folder.
std::string GetGameFolder();
// The game folder followed by "/_temp", created when missing; kept likewise.
std::string GetGameTempDir();
// The temporary folder once the game folder has been built (built now if need be), so
// without reading the global variables; empty before.
std::string GetGameTempDirIfKnown();
// Forgets the three folders so that the next calls build them again.
void ResetFolderCacheForTesting();

// Creates the folder and every missing folder above it, parents first. Failures are
// not reported: a later write into the folder fails on its own.
void CreateDirectoryPath(const std::string& path);
// Deletes the folder with every file and sub-folder in it; an entry that cannot be
// deleted does not stop the rest. A symbolic link inside is removed itself, never
// followed. Paths shorter than two characters, and paths whose last part is empty,
// "." or "..", are left alone.
void DeleteDirectory(const std::string& path);

// The length in bytes of a file; 0 when it is missing, not a plain file, or unreadable.
int64_t GetFileLength(const std::string& path);

// Files the game saves are the user's own: other local users get no access to files
// the game parses and deletes. So nothing is widened; true when the path exists.
bool ShareWithLocalUsers(const std::string& path);
