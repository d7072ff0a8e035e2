#pragma once
// Conversions of computed positions to whole pixels. Out-of-range values saturate and
// NaN gives 0, so a degenerate animation never converts an unrepresentable number.

#include <cstdint>

// Nearest integer with halves to even, in the current rounding mode (2.5 gives 2).
int32_t RoundToPixel(double value);
// Towards zero.
int32_t TruncateToPixel(double value);
