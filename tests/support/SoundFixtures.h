#pragma once
// Sound files for the tests: WAV files built byte by byte and Ogg Vorbis files made
// from them by the standard encoder (oggenc).

#include <cstdint>
#include <string>
#include <vector>

// A sine of `frames` frames at `rate` Hz with the given peak, the same on every channel,
// interleaved; 441 Hz, so a tenth of a second at 44100 Hz holds whole periods.
std::vector<int16_t> SineValues(int frames, int channels, int rate, int peak);

// A RIFF WAV of 16-bit PCM (or 8-bit, from the values' top bytes).
std::string WavBytes(int channels, int rate, const std::vector<int16_t>& values, int bits = 16);

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Encodes the WAV file into an Ogg Vorbis file with oggenc; false when it failed.
bool EncodeOgg(const std::string& wavPath, const std::string& oggPath);

// The largest absolute value of each side of a 16-bit stereo stream.
struct StereoPeaks {
  int left = 0;
  int right = 0;
};
StereoPeaks PeaksOf(const int16_t* values, size_t frames);
