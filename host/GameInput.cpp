#include "host/GameInput.h"

#include <map>

#include "os/user32/Cursor.h"
#include "os/user32/Window.h"

WPARAM VirtualKeyOfName(const std::string& name) {
  static const std::map<std::string, WPARAM> named = {
      {"backspace", VK_BACK}, {"tab", VK_TAB},           {"enter", VK_RETURN},
      {"shift", VK_SHIFT},    {"control", VK_CONTROL},   {"alt", VK_MENU},
      {"escape", VK_ESCAPE},  {"space", VK_SPACE},       {"arrow-left", VK_LEFT},
      {"arrow-up", VK_UP},    {"arrow-right", VK_RIGHT}, {"arrow-down", VK_DOWN},
      {"delete", VK_DELETE}};
  if (auto found = named.find(name); found != named.end()) return found->second;
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') return static_cast<WPARAM>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<WPARAM>(c);
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int number = 0;
    for (size_t index = 1; index < name.size(); ++index) {
      if (name[index] < '0' || name[index] > '9') return 0;
      number = number * 10 + (name[index] - '0');
    }
    if (number >= 1 && number <= 12) return VK_F1 + static_cast<WPARAM>(number - 1);
  }
  return 0;
}

LRESULT GameInput::Send(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  process_(message, wParam, lParam, &result);
  return result;
}

WPARAM GameInput::KeyBits() const {
  return buttons_ | (shift_ ? MK_SHIFT : 0) | (control_ ? MK_CONTROL : 0);
}

void GameInput::Move(int32_t x, int32_t y) {
  x_ = x;
  y_ = y;
  POINT screen{x, y};
  ClientToScreen(window_, &screen);
  SetCursorPos(screen.x, screen.y);
  Send(WM_SETCURSOR, 0, 0);
  Send(WM_MOUSEMOVE, KeyBits(), MakeMouseLParam(x, y));
}

void GameInput::Button(int button, bool down, bool doubleClick) {
  static const UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT ups[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const UINT doubles[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  static const WPARAM bits[] = {MK_LBUTTON, MK_RBUTTON, MK_MBUTTON};
  if (button < 0 || button > 2) return;
  if (down) {
    buttons_ |= bits[button];
  } else {
    buttons_ &= ~bits[button];
  }
  UINT message = down ? (doubleClick ? doubles[button] : downs[button]) : ups[button];
  Send(message, KeyBits(), MakeMouseLParam(x_, y_));
}

void GameInput::Key(WPARAM virtualKey, bool down, bool repeat) {
  if (virtualKey == VK_SHIFT) shift_ = down;
  if (virtualKey == VK_CONTROL) control_ = down;
  if (virtualKey == VK_MENU) alt_ = down;
  // Bit 30: the key was down before; bit 31: it is being released; bit 29: Alt is held.
  uint32_t flags =
      1u | (repeat || !down ? 1u << 30 : 0u) | (down ? 0u : 1u << 31) | (alt_ ? 1u << 29 : 0u);
  bool system = alt_ || virtualKey == VK_MENU;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  Send(message, virtualKey, static_cast<LPARAM>(flags));
  if (!down || alt_) return;
  // The characters TranslateMessage makes of keys that have no printable character.
  if (virtualKey == VK_BACK || virtualKey == VK_TAB || virtualKey == VK_RETURN ||
      virtualKey == VK_ESCAPE) {
    Char(virtualKey);
  } else if (control_ && virtualKey >= 'A' && virtualKey <= 'Z') {
    Char(virtualKey - 'A' + 1);
  }
}

void GameInput::Char(uint32_t codePoint) {
  if (codePoint < 0x10000) {
    Send(WM_CHAR, codePoint, 1);
  } else if (codePoint < 0x110000) {
    codePoint -= 0x10000;
    Send(WM_CHAR, 0xD800 + (codePoint >> 10), 1);
    Send(WM_CHAR, 0xDC00 + (codePoint & 0x3FF), 1);
  }
}

bool GameInput::Press(const std::string& name, bool down) {
  static const std::map<std::string, int> buttons = {{"left", 0}, {"right", 1}, {"middle", 2}};
  if (auto found = buttons.find(name); found != buttons.end()) {
    Button(found->second, down);
    return true;
  }
  WPARAM key = VirtualKeyOfName(name);
  if (key == 0) return false;
  Key(key, down);
  return true;
}

void GameInput::Type(const std::string& utf8) {
  for (size_t index = 0; index < utf8.size();) {
    unsigned char lead = static_cast<unsigned char>(utf8[index]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool whole = index + length <= utf8.size() && (lead & 0xC0) != 0x80 && lead < 0xF8;
    for (size_t next = 1; whole && next < length; ++next) {
      unsigned char part = static_cast<unsigned char>(utf8[index + next]);
      whole = (part & 0xC0) == 0x80;
      code = code << 6 | (part & 0x3F);
    }
    Char(whole ? code : '?');
    index += whole ? length : 1;
  }
}
