#pragma once
// Integer rectangles and float points of the canvases.

#include <algorithm>
#include <cstdint>

// Covers the pixels x <= px < x + width, y <= py < y + height; a width or height of 0 or
// less covers nothing.
struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  bool Contains(int32_t px, int32_t py) const {
    return px >= x && int64_t{px} < int64_t{x} + width && py >= y &&
           int64_t{py} < int64_t{y} + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct PointF {
  float x = 0.0f;
  float y = 0.0f;
};

// The overlap of two rectangles: the larger x and y, the smaller right and bottom edges.
// An empty overlap keeps the width or height it comes out with (0 or negative).
inline Rect IntersectRect(const Rect& a, const Rect& b) {
  Rect result;
  result.x = std::max(a.x, b.x);
  result.y = std::max(a.y, b.y);
  const int64_t right = std::min(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
  const int64_t bottom = std::min(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
  result.width = static_cast<int32_t>(std::clamp<int64_t>(right - result.x, INT32_MIN, INT32_MAX));
  result.height =
      static_cast<int32_t>(std::clamp<int64_t>(bottom - result.y, INT32_MIN, INT32_MAX));
  return result;
}
