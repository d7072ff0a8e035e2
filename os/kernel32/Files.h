#pragma once
// Files and folders of kernel32, on POSIX paths ("/" between folders).

#include <cstdint>

// Longest path a caller's buffer must hold, terminator included. Linux's limit
// (PATH_MAX) rather than the 260 characters of the original platform, so that a long
// home folder is not mistaken for a missing one.
constexpr uint32_t MAX_PATH = 4096;

// The process's current folder. Answers the characters written (without the
// terminator); when the buffer is too small, the size it needs (terminator included)
// and nothing is written; 0 on failure.
uint32_t GetCurrentDirectoryA(uint32_t bufferLength, char* buffer);

// The path of the program's own executable, with the same answers as
// GetCurrentDirectoryA except that a path that does not fit is cut to the buffer.
uint32_t GetModuleFileNameA(char* buffer, uint32_t size);

// Creates one folder with the user's normal permissions; false when it exists or
// cannot be made.
bool CreateDirectoryA(const char* path);
// Removes an empty folder; false for anything else (a symbolic link included).
bool RemoveDirectoryA(const char* path);
// Removes a file, or a symbolic link itself (never what it points to); false for a
// folder.
bool DeleteFileA(const char* path);

constexpr uint32_t MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr uint32_t MOVEFILE_WRITE_THROUGH = 0x8;
// Renames a file within one file system. With MOVEFILE_REPLACE_EXISTING an existing
// target is replaced in one step: readers see the old file or the new one, never a mix.
// Without it an existing target is never replaced, also on a file system without hard
// links. With MOVEFILE_WRITE_THROUGH the call returns once the folders that changed
// are on the disk, and answers false when they could not be flushed (the file is
// moved all the same).
bool MoveFileExA(const char* existing, const char* replacement, uint32_t flags);

// Flushes the folder that holds `path` to the disk (fsync of the folder), so that a
// rename or a new file in it survives a power loss; false when that failed.
bool FlushFolderOf(const char* path);
// How many folder flushes succeeded in this process.
int FolderFlushCountForTesting();

using HFILE = int32_t;
constexpr HFILE HFILE_ERROR = -1;
constexpr uint32_t OF_EXIST = 0x4000;
// With OF_EXIST: opens the file to see that it exists and closes it again. Answers a
// value other than HFILE_ERROR when a file (not a folder) could be opened for reading.
HFILE OpenFile(const char* path, uint32_t style);
