#pragma once
// The fixed values of the byte scrambling scheme.
//
// NEVER CHANGE ANY OF THESE. Scrambled files (saved profiles, scrambled members of the
// media archive) and the reports the portal decodes were all made with exactly these
// values; a build with other values reads none of them back. They are a format, not a
// secret: the scheme only hides bytes from a casual look and protects nothing.

#include <cstdint>

// Seed of the process-wide permutation behind ScrambleBuffer, ScrambleText and the
// encoded masked values, as the low and the high 32-bit word of a 64-bit seed.
inline constexpr uint32_t kSharedScrambleSeedLow = 0x51E7B48B;
inline constexpr uint32_t kSharedScrambleSeedHigh = 0x2F6A9C3D;

// Reduces a permutation entry to the byte that is combined with a text byte. Below
// 128, so a text byte keeps its top bit: plain ASCII stays ASCII.
constexpr uint8_t CipherKeyByte(uint8_t entry) { return entry & 0x7F; }

// Stands in the encoded texts for an enciphered byte that came out as zero, so that no
// encoded text holds a zero byte. At least 128, so no ASCII result is ever replaced.
inline constexpr uint8_t kCipherZeroSubstitute = 0x80;
