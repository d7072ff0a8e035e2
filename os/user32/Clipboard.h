#pragma once
// The clipboard: one 8-bit text (CF_TEXT). Setting it hands the text to the host's window
// system as UTF-8; reading gives the copy that the host keeps current (UTF-8 turned into
// Latin-1), so neither needs the window system's thread.

#include <cstdint>
#include <string>

#include "os/kernel32/GlobalMemory.h"
#include "os/user32/Messages.h"

constexpr UINT CF_TEXT = 1;

// One thread at a time has the clipboard open; false when another has it, or when a
// test injected a failure.
bool OpenClipboard(HWND owner);
bool CloseClipboard();
bool EmptyClipboard();
// On success the clipboard owns the block (the caller must not free it) and the handle
// is returned; null when the clipboard is not open, the format is not CF_TEXT or a test
// injected a failure: the block then stays the caller's.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
// The clipboard's CF_TEXT block, owned by the clipboard; null when there is no text or
// the clipboard is not open.
HGLOBAL GetClipboardData(UINT format);
// The first of `formats` on the clipboard; 0 when the clipboard is empty, -1 when none
// of them is there.
int32_t GetPriorityClipboardFormat(const UINT* formats, int32_t count);

// The host's side: the window system's clipboard text changed (or was read first).
void SetClipboardTextFromHost(const std::string& utf8);
// For tests: the clipboard's text as it stands.
std::string ClipboardTextForTesting();

// Conversions between the game's 8-bit texts (Latin-1) and UTF-8; characters beyond
// Latin-1 become '?'.
std::string Latin1ToUtf8(const std::string& latin1);
std::string Utf8ToLatin1(const std::string& utf8);
