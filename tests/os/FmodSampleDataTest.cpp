#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "os/fmod/SampleData.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

std::shared_ptr<const SampleData> Decode(const std::string& bytes) {
  return DecodeSoundFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void Set32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Offsets in the WAV that WavBytes writes.
constexpr size_t kChannelsAt = 22;
constexpr size_t kBitsAt = 34;
constexpr size_t kDataLengthAt = 40;
constexpr size_t kFmtLengthAt = 16;

struct DamageCase {
  const char* name;
  void (*damage)(std::string& wav);
};

class FmodWavDamageTest : public ::testing::TestWithParam<DamageCase> {};

}  // namespace

TEST(FmodSampleDataTest, AWavGivesItsFramesRateAndChannels) {
  const std::vector<int16_t> values = SineValues(300, 2, 22050, 8000);
  std::shared_ptr<const SampleData> sample = Decode(WavBytes(2, 22050, values));
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->channels, 2);
  EXPECT_EQ(sample->rate, 22050);
  EXPECT_EQ(sample->Frames(), 300u);
  EXPECT_EQ(sample->values, values);
}

TEST(FmodSampleDataTest, EightBitSamplesAreWidened) {
  std::shared_ptr<const SampleData> sample = Decode(WavBytes(1, 8000, {0, 0x7F00, -0x8000}, 8));
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->values, (std::vector<int16_t>{0, 0x7F00, -0x8000}));
}

TEST(FmodSampleDataTest, ChunksBeforeTheDataAreSkippedWithTheirPadding) {
  std::string wav = WavBytes(1, 44100, {1, 2, 3});
  // An odd-sized "LIST" chunk and its pad byte between "fmt " and "data".
  wav.insert(36, std::string("LIST\x03\x00\x00\x00"
                             "abc\0",
                             12));
  std::shared_ptr<const SampleData> sample = Decode(wav);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->values, (std::vector<int16_t>{1, 2, 3}));
}

TEST_P(FmodWavDamageTest, IsRefused) {
  std::string wav = WavBytes(2, 44100, SineValues(100, 2, 44100, 1000));
  GetParam().damage(wav);
  EXPECT_EQ(Decode(wav), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FmodWavDamageTest,
    ::testing::Values(DamageCase{"CutInTheData", [](std::string& w) { w.resize(w.size() - 1); }},
                      DamageCase{"CutInTheHeader", [](std::string& w) { w.resize(30); }},
                      DamageCase{"DataLongerThanTheFile",
                                 [](std::string& w) { Set32(w, kDataLengthAt, 0xFFFFFFF0u); }},
                      DamageCase{"FmtLongerThanTheFile",
                                 [](std::string& w) { Set32(w, kFmtLengthAt, 0x7FFFFFFFu); }},
                      DamageCase{"FmtTooShort", [](std::string& w) { Set32(w, kFmtLengthAt, 8); }},
                      DamageCase{"NoChannels", [](std::string& w) { w[kChannelsAt] = 0; }},
                      DamageCase{"SixChannels", [](std::string& w) { w[kChannelsAt] = 6; }},
                      DamageCase{"TwelveBits", [](std::string& w) { w[kBitsAt] = 12; }},
                      DamageCase{"NoData", [](std::string& w) { Set32(w, kDataLengthAt, 0); }},
                      DamageCase{"NotRiff", [](std::string& w) { w[0] = 'X'; }},
                      DamageCase{"Empty", [](std::string& w) { w.clear(); }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(FmodSampleDataTest, AnOggVorbisFileFromTheEncoderDecodesToItsFrames) {
  TempDir dir;
  WriteBytes(dir.File("tone.wav"), WavBytes(1, 22050, SineValues(11025, 1, 22050, 12000)));
  ASSERT_TRUE(EncodeOgg(dir.File("tone.wav"), dir.File("tone.ogg")));
  const std::string ogg = ReadBytes(dir.File("tone.ogg"));
  std::shared_ptr<const SampleData> sample = Decode(ogg);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->channels, 1);
  EXPECT_EQ(sample->rate, 22050);
  EXPECT_EQ(sample->Frames(), 11025u);
  int peak = 0;
  for (int16_t value : sample->values) peak = std::max(peak, std::abs(static_cast<int>(value)));
  EXPECT_NEAR(peak, 12000, 1200);
}

TEST(FmodSampleDataTest, DamagedOrCutOggVorbisNeverCrashes) {
  TempDir dir;
  WriteBytes(dir.File("tone.wav"), WavBytes(2, 44100, SineValues(4410, 2, 44100, 12000)));
  ASSERT_TRUE(EncodeOgg(dir.File("tone.wav"), dir.File("tone.ogg")));
  const std::string ogg = ReadBytes(dir.File("tone.ogg"));
  EXPECT_EQ(Decode(ogg.substr(0, 40)), nullptr) << "cut inside the headers";
  for (size_t length = 0; length < ogg.size(); length += 97) Decode(ogg.substr(0, length));
  for (size_t at = 4; at < ogg.size(); at += 89) {
    std::string damaged = ogg;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    std::shared_ptr<const SampleData> sample = Decode(damaged);
    if (sample) {
      EXPECT_LE(sample->Frames(), 4410u * 2);
    }
  }
}
