#pragma once
// The 16-bit blend: each 5-6-5 field of a target pixel d moves towards the colour c by
// d + ((c - d) x a) >> 8, with a signed product and an arithmetic shift. Blending by 255
// stops one step short of c; the opaque paths write c itself.

#include <cstdint>

inline int32_t BlendField(int32_t d, int32_t c, int32_t a) { return d + ((c - d) * a >> 8); }

inline uint16_t Blend565(uint16_t d, uint16_t c, int32_t a) {
  const int32_t r = BlendField(d >> 11, c >> 11, a);
  const int32_t g = BlendField((d >> 5) & 0x3F, (c >> 5) & 0x3F, a);
  const int32_t b = BlendField(d & 0x1F, c & 0x1F, a);
  return static_cast<uint16_t>(r << 11 | g << 5 | b);
}
