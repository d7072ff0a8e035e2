#pragma once
// Message boxes. Each is logged. A scripted answer, when one is queued, is given without
// showing anything; otherwise the host's window system shows the box when the call is
// made on its thread. Anywhere else (headless, tests, the game thread) the box is
// answered IDOK at once, so a run without a person never blocks on one.

#include <cstdint>
#include <string>
#include <vector>

#include "os/user32/WindowHandle.h"

constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_YESNO = 0x0004;
constexpr uint32_t MB_ICONERROR = 0x0010;
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

int32_t MessageBoxA(HWND owner, const char* text, const char* caption, uint32_t type);

struct MessageBoxRecord {
  std::string text;
  std::string caption;
  uint32_t type = 0;
};

// The next message boxes answer these, in order.
void ScriptMessageBoxAnswers(std::vector<int32_t> answers);
std::vector<MessageBoxRecord> MessageBoxLog();
// Forgets the log and the scripted answers.
void ResetMessageBoxes();
