#pragma once
// Rectangles and points of the window system, in pixels; right and bottom are exclusive.

#include <cstdint>

struct RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
};

// Moves the rectangle by (dx, dy); false for a null rectangle.
bool OffsetRect(RECT* rect, int32_t dx, int32_t dy);
