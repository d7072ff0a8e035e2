#include "tests/support/SoundFixtures.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

void Put32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}
void Put16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value));
  out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

std::vector<int16_t> SineValues(int frames, int channels, int rate, int peak) {
  std::vector<int16_t> values;
  values.reserve(static_cast<size_t>(frames) * channels);
  for (int frame = 0; frame < frames; ++frame) {
    const double phase = 2.0 * M_PI * 441.0 * frame / rate;
    const auto value = static_cast<int16_t>(std::lround(peak * std::sin(phase)));
    for (int channel = 0; channel < channels; ++channel) values.push_back(value);
  }
  return values;
}

std::string WavBytes(int channels, int rate, const std::vector<int16_t>& values, int bits) {
  const uint32_t bytesPerValue = static_cast<uint32_t>(bits / 8);
  const uint32_t dataLength = static_cast<uint32_t>(values.size()) * bytesPerValue;
  std::string out = "RIFF";
  Put32(out, 36 + dataLength);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * channels * bytesPerValue);
  Put16(out, static_cast<uint16_t>(channels * bytesPerValue));
  Put16(out, static_cast<uint16_t>(bits));
  out += "data";
  Put32(out, dataLength);
  for (int16_t value : values) {
    if (bits == 16) {
      Put16(out, static_cast<uint16_t>(value));
    } else {
      out.push_back(static_cast<char>((value >> 8) + 128));
    }
  }
  return out;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool EncodeOgg(const std::string& wavPath, const std::string& oggPath) {
  const std::string command = "oggenc -Q -o '" + oggPath + "' '" + wavPath + "'";
  return std::system(command.c_str()) == 0;
}

StereoPeaks PeaksOf(const int16_t* values, size_t frames) {
  StereoPeaks peaks;
  for (size_t i = 0; i < frames; ++i) {
    peaks.left = std::max(peaks.left, std::abs(static_cast<int>(values[2 * i])));
    peaks.right = std::max(peaks.right, std::abs(static_cast<int>(values[2 * i + 1])));
  }
  return peaks;
}
