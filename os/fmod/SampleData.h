#pragma once
// Decoded sound for the mixer, and the decoders of the sound files it accepts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SampleData {
  // Interleaved 16-bit frames of `channels` (1 or 2) values.
  std::vector<int16_t> values;
  int channels = 1;
  int rate = 44100;
  uint32_t Frames() const { return static_cast<uint32_t>(values.size() / channels); }
};

// A RIFF WAV (PCM, 8 or 16 bits, 1 or 2 channels) or an Ogg Vorbis file in memory.
// Null for anything else, for a damaged or cut-short file and for one with no frames;
// every size and chunk length in the file is checked against the bytes there are.
std::shared_ptr<const SampleData> DecodeSoundFile(const uint8_t* bytes, size_t size);
std::shared_ptr<const SampleData> DecodeWav(const uint8_t* bytes, size_t size);
std::shared_ptr<const SampleData> DecodeOgg(const uint8_t* bytes, size_t size);
