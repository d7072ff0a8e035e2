#pragma once
// Which virtual keys are held, written by the dispatchers from both threads and read by
// widgets (Shift 16, Control 17). Keys outside 0 to 255 are never recorded.

#include <cstdint>

class KeyDownTable {
 public:
  static constexpr uint32_t kSize = 256;
  static constexpr uint32_t kShift = 16;
  static constexpr uint32_t kControl = 17;

  static bool IsDown(uint32_t key);
  static void Set(uint32_t key, bool down);
  static void Clear();
};
