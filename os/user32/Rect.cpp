/*
 * Shifts all four edges by the given amounts, so width and height stay the same.
 */
#include "os/user32/Rect.h"

bool OffsetRect(RECT* rect, int32_t dx, int32_t dy) {
  if (rect == nullptr) return false;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return true;
}
