#pragma once
// The WAV cache of Ogg Vorbis sounds: each sound is decoded once into a WAV file of the
// game's temporary folder, which later starts load instead of decoding again.
//
// The file: "RIFF", "WAVE", a 16-byte "fmt " chunk, a "dep " chunk of 14 bytes (name
// length 4, "test", and the source's last-write time as a FILETIME), then "data";
// little-endian throughout.

#include <cstdint>
#include <string>

#include "os/dsound/DirectSound.h"

// The cache file of a source: named after the source's whole path, so sounds of one
// name in different folders get files of their own.
std::string WavCacheName(const std::string& source);

// The last-write time of a file in 100-ns units since 1601-01-01; 0 when it cannot be
// read.
uint64_t FileWriteTime(const std::string& path);

// True when the cache file is a cache of the source as it is now: its "dep " time is
// not older than the source's. A file without a readable "dep " chunk is not current.
bool WavCacheIsCurrent(const std::string& cache, const std::string& source);

// Decodes the Ogg Vorbis file (a plain disk file) into a new static buffer of the sound
// card holding 16-bit PCM: the buffer and its length, or false. The stream's own
// length is untrusted: a length the stream cannot tell, or one beyond DSBSIZE_MAX, is
// refused, and whatever the stream does not deliver stays silent.
bool DecodeOggVorbis(IDirectSound* sound, const std::string& source, IDirectSoundBuffer** buffer,
                     uint32_t* length);

// Writes the cache file from `length` bytes of the buffer, to a temporary name first:
// a cache file is always complete or absent. False when nothing was written.
bool WriteWavCache(const std::string& name, const std::string& source, IDirectSoundBuffer* buffer,
                   uint32_t length);
