/*
 * Clamps before converting, because casting a double outside the integer's range is undefined in
 * C++.
 */
#include "core/scene/PixelRounding.h"

#include <cmath>
#include <limits>

namespace {

// NaN becomes 0; anything else is held inside the 32-bit range.
double ClampToInt32(double value) {
  if (std::isnan(value)) return 0.0;
  constexpr double kLowest = std::numeric_limits<int32_t>::min();
  constexpr double kHighest = std::numeric_limits<int32_t>::max();
  if (value < kLowest) return kLowest;
  if (value > kHighest) return kHighest;
  return value;
}

}  // namespace

// The clamped value also fits where long has 32 bits. -2.7 gives -3 here and -2 from
// TruncateToPixel.
int32_t RoundToPixel(double value) { return static_cast<int32_t>(std::lrint(ClampToInt32(value))); }

int32_t TruncateToPixel(double value) { return static_cast<int32_t>(ClampToInt32(value)); }
