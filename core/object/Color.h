#pragma once
// Counted packed color 0xAARRGGBB; channel 0 is the top byte (alpha), then red, green, blue.

#include <cstdint>

#include "core/object/Object.h"

class Color : public Object {
 public:
  explicit Color(uint32_t value = 0) : value_(value) {}

  uint32_t Value() const { return value_; }
  void SetValue(uint32_t value) { value_ = value; }
  // Channel 0..3 from the top byte down; read by shifts, independent of byte order.
  uint8_t Channel(int channel) const {
    return static_cast<uint8_t>(value_ >> (24 - 8 * (channel & 3)));
  }

 private:
  uint32_t value_;
};
