#pragma once
// Reading 16-bit PCM out of an open Ogg Vorbis decoder, shared by the sample loader and
// the WAV cache.

#include <tremor/ivorbisfile.h>

#include <cstddef>
#include <cstdint>

// The longest decoded sound accepted, in bytes (the largest sound buffer there is):
// a stream's own total is untrusted and must not size an allocation beyond this.
constexpr uint64_t kMaxDecodedBytes = 0x0FFFFFFF;

// Fills `length` bytes at `out` with host-endian 16-bit PCM of whole frames of
// `blockAlign` bytes. The buffer is cleared first, and a hole in the stream (lost or
// damaged pages) stays silent at the place the stream says it covers, so the sound
// keeps its timing; reading stops at the end of the stream, at damage it cannot pass,
// or when the buffer is full. Answers the bytes up to the end of the last decoded part.
size_t ReadVorbisPcm(OggVorbis_File* file, uint8_t* out, size_t length, uint32_t blockAlign);

// The decoder's total of frames over all logical streams, checked: -1 when the stream
// cannot tell (unseekable or damaged) or its bytes at `blockAlign` per frame would pass
// kMaxDecodedBytes.
int64_t CheckedVorbisFrames(OggVorbis_File* file, uint32_t blockAlign);
