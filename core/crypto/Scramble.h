#pragma once
// Scrambling over the one process-wide permutation: stored files byte by byte, and the
// texts and numbers of the portal reports.

#include <cstdint>

#include "core/text/TextBuffer.h"

// The shared permutation of 256 entries, built from the fixed seed at the first call
// (from whichever thread comes first; no caller sees it partly built).
const uint8_t* SharedScrambleTable();

// Scrambles `length` bytes in place; the same call unscrambles them. A byte keeps its
// top bit. A length of 0 or below, or no data, does nothing.
void ScrambleBuffer(uint8_t* data, int32_t length);

// The text under the shared permutation from the key number's magnitude on; as long as
// the text and free of zero bytes.
TextBuffer ScrambleText(int32_t keyNumber, const TextBuffer& text);

// Two upper-case hexadecimal digits per byte; the zero substitute is written "00".
TextBuffer HexEncode(const TextBuffer& text);
