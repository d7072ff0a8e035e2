#pragma once
// The integer blend of the 32-bit pixel loops: each of red, green and blue of a target
// pixel d moves towards the colour c by d + ((c - d) x a) >> 8, with a signed product
// and an arithmetic shift (rounding towards minus infinity); the alpha byte stays.

#include <cstdint>

constexpr uint32_t kAlphaBits = 0xFF000000u;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

// One 8-bit channel value blended by a (0 to 255).
inline uint32_t BlendByte(uint32_t d, uint32_t c, int32_t a) {
  return static_cast<uint32_t>(static_cast<int32_t>(d) +
                               ((static_cast<int32_t>(c) - static_cast<int32_t>(d)) * a >> 8));
}

// The pixel d with its colour blended towards c by a (0 to 255), its alpha byte kept.
inline uint32_t BlendColour(uint32_t d, uint32_t c, int32_t a) {
  return (d & kAlphaBits) | BlendByte((d >> 16) & 0xFF, (c >> 16) & 0xFF, a) << 16 |
         BlendByte((d >> 8) & 0xFF, (c >> 8) & 0xFF, a) << 8 | BlendByte(d & 0xFF, c & 0xFF, a);
}

// The pixel d with the colour bytes of c and its own alpha byte.
inline uint32_t ReplaceColour(uint32_t d, uint32_t c) {
  return (d & kAlphaBits) | (c & kColourBits);
}

// The shift of channel 0 (alpha, top byte) to 3 (blue, low byte).
inline int32_t ChannelShift(int32_t channel) { return 24 - 8 * channel; }

// The pixel with byte `shift` replaced by the low 8 bits of value.
inline uint32_t ReplaceByte(uint32_t pixel, int32_t shift, uint32_t value) {
  return (pixel & ~(0xFFu << shift)) | (value & 0xFF) << shift;
}
