#pragma once
// The CRC-32 loops behind `Crc32`, on the running register (before the final inversion):
// one constant table shared by the whole process, a table method that takes sixteen
// bytes a step on any processor, and a carry-less-multiply method for processors that
// have the instruction. All give the same value as the byte-at-a-time step.

#include <cstddef>
#include <cstdint>

// The standard reflected table of 256 entries, fixed at compile time.
const uint32_t* Crc32Table();

// The register after `length` bytes, sixteen at a time through sliced tables.
uint32_t Crc32Sliced(uint32_t running, const uint8_t* bytes, size_t length);

// Whether this processor can run Crc32Folded (checked once).
bool Crc32HasCarrylessMultiply();
// The register after `length` bytes, folded with carry-less multiplies; only to be
// called when Crc32HasCarrylessMultiply() holds.
uint32_t Crc32Folded(uint32_t running, const uint8_t* bytes, size_t length);

// The fastest of the above this processor runs.
uint32_t Crc32Fast(uint32_t running, const uint8_t* bytes, size_t length);
