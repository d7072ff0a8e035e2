#pragma once
// Integer sums and products that stop at the limits of int32_t instead of overflowing:
// clocks that run for ever, scores from hostile or damaged input.

#include <algorithm>
#include <cstdint>
#include <limits>

inline int32_t SaturateToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  return SaturateToInt32(static_cast<int64_t>(a) + b);
}

inline int32_t SaturatingSubtract(int32_t a, int32_t b) {
  return SaturateToInt32(static_cast<int64_t>(a) - b);
}

inline int32_t SaturatingMultiply(int32_t a, int32_t b) {
  return SaturateToInt32(static_cast<int64_t>(a) * b);
}
