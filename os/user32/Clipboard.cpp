/*
 * Keeps one Latin-1 text for the process and lends it out as a global memory block. A thread must
 * open the clipboard before it empties, sets or reads it, and ownership is tracked by thread
 * identifier. The text is the authoritative copy, while the block is a cache made on demand or
 * taken over from the caller. Text set here also goes to the window system as UTF-8, and the
 * host's changes come in through SetClipboardTextFromHost.
 */
#include "os/user32/Clipboard.h"

#include <cstring>
#include <mutex>
#include <optional>

#include "os/kernel32/ThreadId.h"
#include "os/user32/FailureInjection.h"
#include "os/user32/WindowSystem.h"

namespace {

struct ClipboardState {
  std::mutex mutex;
  // Identifier of the thread that has the clipboard open; 0 means closed, which works because
  // thread identifiers are never 0.
  uint32_t openBy = 0;
  std::optional<std::string> text;
  // The block handed out by GetClipboardData, rebuilt when the text changes.
  HGLOBAL block = nullptr;
};

ClipboardState& TheClipboard() {
  static ClipboardState clipboard;
  return clipboard;
}

// Callers hold the mutex. GlobalFree answers null on success, so the assignment also marks the
// block as absent.
void DropBlock(ClipboardState& clipboard) { clipboard.block = GlobalFree(clipboard.block); }

bool OpenedByCaller(const ClipboardState& clipboard) {
  return clipboard.openBy != 0 && clipboard.openBy == GetCurrentThreadId();
}

std::string TextOfBlock(HGLOBAL data) {
  const char* bytes = static_cast<const char*>(GlobalLock(data));
  size_t size = GlobalSize(data);
  // The text ends at the first zero byte or at the block's end, so an 8-byte block starting with
  // "hi" and a zero gives 2 characters, and a block without a zero is not read past its size.
  std::string text(bytes, strnlen(bytes, size));
  GlobalUnlock(data);
  return text;
}

}  // namespace

bool OpenClipboard(HWND) {
  if (User32CallFails(User32Call::kOpenClipboard)) return false;
  ClipboardState& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  // Opening again from the same thread succeeds but is not counted: a single CloseClipboard closes
  // it.
  if (clipboard.openBy != 0 && !OpenedByCaller(clipboard)) return false;
  clipboard.openBy = GetCurrentThreadId();
  return true;
}

bool CloseClipboard() {
  ClipboardState& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (!OpenedByCaller(clipboard)) return false;
  clipboard.openBy = 0;
  return true;
}

bool EmptyClipboard() {
  ClipboardState& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (!OpenedByCaller(clipboard)) return false;
  clipboard.text.reset();
  DropBlock(clipboard);
  return true;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
  // Bad arguments are refused first, so they do not use up an injected failure.
  if (format != CF_TEXT || data == nullptr) return nullptr;
  if (User32CallFails(User32Call::kSetClipboardData)) return nullptr;
  std::string text;
  {
    ClipboardState& clipboard = TheClipboard();
    std::lock_guard<std::mutex> lock(clipboard.mutex);
    if (!OpenedByCaller(clipboard)) return nullptr;
    text = TextOfBlock(data);
    clipboard.text = text;
    DropBlock(clipboard);
    clipboard.block = data;
  }
  // The mutex is released by now, so a backend that reports the text back through
  // SetClipboardTextFromHost does not meet a lock held by this call.
  std::string utf8 = Latin1ToUtf8(text);
  CallOnWindowSystemThread(
      [utf8](WindowSystemBackend& backend) { backend.SetClipboardText(utf8); });
  return data;
}

HGLOBAL GetClipboardData(UINT format) {
  ClipboardState& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (format != CF_TEXT || !OpenedByCaller(clipboard) || !clipboard.text) return nullptr;
  if (clipboard.block == nullptr) {
    // One byte more than the text, for the closing zero that the copy below includes. If the
    // allocation fails, block stays null and the next call tries again.
    clipboard.block = GlobalAlloc(GMEM_MOVEABLE, clipboard.text->size() + 1);
    if (clipboard.block == nullptr) return nullptr;
    std::memcpy(GlobalLock(clipboard.block), clipboard.text->c_str(), clipboard.text->size() + 1);
    GlobalUnlock(clipboard.block);
  }
  return clipboard.block;
}

int32_t GetPriorityClipboardFormat(const UINT* formats, int32_t count) {
  ClipboardState& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  // An empty clipboard answers 0 before the list is looked at; a null list with text present gives
  // -1. The clipboard need not be open.
  if (!clipboard.text) return 0;
  for (int32_t index = 0; formats != nullptr && index < count; ++index) {
    if (formats[index] == CF_TEXT) return static_cast<int32_t>(CF_TEXT);
  }
  return -1;
}

void SetClipboardTextFromHost(const std::string& utf8) {
  ClipboardState& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  if (utf8.empty()) {
    clipboard.text.reset();
  } else {
    clipboard.text = Utf8ToLatin1(utf8);
  }
  // The old block holds the previous text; without it the next GetClipboardData builds a new one.
  DropBlock(clipboard);
}

std::string ClipboardTextForTesting() {
  ClipboardState& clipboard = TheClipboard();
  std::lock_guard<std::mutex> lock(clipboard.mutex);
  return clipboard.text.value_or("");
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string utf8;
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // Latin-1 codes equal Unicode code points, so two bytes suffice: 0xE9 becomes 0xC3 (top two
      // bits) and 0xA9 (low six bits).
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

std::string Utf8ToLatin1(const std::string& utf8) {
  std::string latin1;
  for (size_t index = 0; index < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[index]);
    // The lead byte gives the length of the sequence, so that a character of three or four bytes
    // yields a single '?' and not one for each byte.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    uint32_t code = lead;
    if (length == 2 && index + 1 < utf8.size()) {
      // 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9, which fits; 0xC4 0x80 gives 0x100, which is beyond
      // Latin-1 and becomes '?'.
      code = ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[index + 1]) & 0x3F);
    }
    latin1 += code <= 0xFF && (length == 1 || length == 2) ? static_cast<char>(code) : '?';
    index += length;
  }
  return latin1;
}
