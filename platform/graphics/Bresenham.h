#pragma once
// The integer line stepping of both pixel formats.

#include <cstdint>
#include <cstdlib>

// Bresenham from (x1, y1) to (x2, y2), both ends included; `plot(x, y)` per point.
template <class Plot>
void Bresenham(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot plot) {
  const int64_t dx = std::llabs(int64_t{x2} - x1);
  const int64_t dy = std::llabs(int64_t{y2} - y1);
  const int32_t stepX = x2 >= x1 ? 1 : -1;
  const int32_t stepY = y2 >= y1 ? 1 : -1;
  int32_t x = x1;
  int32_t y = y1;
  if (dx < dy) {
    int64_t error = 2 * dx - dy;
    while (y != y2) {
      plot(x, y);
      if (error >= 0) {
        x += stepX;
        error -= 2 * dy;
      }
      y += stepY;
      error += 2 * dx;
    }
  } else {
    int64_t error = 2 * dy - dx;
    while (x != x2) {
      plot(x, y);
      if (error >= 0) {
        y += stepY;
        error -= 2 * dx;
      }
      x += stepX;
      error += 2 * dy;
    }
  }
  plot(x, y);
}
