#include <gtest/gtest.h>

#include <vector>

#include "os/fmod/FmodMixer.h"
#include "tests/support/SoundFixtures.h"

namespace {

constexpr int kRate = 44100;
constexpr int kPeak = 10000;

std::shared_ptr<const SampleData> Tone(int frames, int rate = kRate, int channels = 1) {
  auto data = std::make_shared<SampleData>();
  data->values = SineValues(frames, channels, rate, kPeak);
  data->channels = channels;
  data->rate = rate;
  return data;
}

StereoPeaks MixPeaks(FmodMixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  return PeaksOf(out.data(), static_cast<size_t>(frames));
}

struct LevelCase {
  int volume;
  int pan;
  int master;
  bool absolute;
  int left;
  int right;
};

class FmodMixerLevelTest : public ::testing::TestWithParam<LevelCase> {};

}  // namespace

TEST_P(FmodMixerLevelTest, TheOutputLevelFollowsVolumePanAndMasterVolume) {
  const LevelCase& c = GetParam();
  FmodMixer mixer(kRate, 4);
  mixer.SetMasterVolume(c.master);
  const int channel = mixer.Play(mixer.AddSample(Tone(4410)), true);
  ASSERT_NE(channel, -1);
  ASSERT_TRUE(mixer.SetVolume(channel, c.volume, c.absolute));
  ASSERT_TRUE(mixer.SetPan(channel, c.pan));
  ASSERT_TRUE(mixer.SetPaused(channel, false));
  const StereoPeaks peaks = MixPeaks(mixer, 4410);
  EXPECT_NEAR(peaks.left, c.left, 60);
  EXPECT_NEAR(peaks.right, c.right, 60);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FmodMixerLevelTest,
    ::testing::Values(LevelCase{255, 128, 255, false, kPeak, kPeak},
                      LevelCase{128, 128, 255, false, kPeak * 128 / 255, kPeak * 128 / 255},
                      LevelCase{255, 0, 255, false, kPeak, 0},
                      LevelCase{255, 255, 255, false, 0, kPeak},
                      LevelCase{255, 64, 255, false, kPeak, kPeak / 2},
                      LevelCase{255, 128, 128, false, kPeak * 128 / 255, kPeak * 128 / 255},
                      LevelCase{255, 128, 0, false, 0, 0},
                      LevelCase{255, 128, 0, true, kPeak, kPeak},
                      LevelCase{300, -5, 255, false, kPeak, 0}));

TEST(FmodMixerTest, AStaleHandleNeverReachesTheSoundThatReusedItsChannel) {
  FmodMixer mixer(kRate, 1);
  const uint64_t sample = mixer.AddSample(Tone(100));
  const int first = mixer.Play(sample, false);
  ASSERT_NE(first, -1);
  EXPECT_EQ(mixer.Play(sample, false), -1) << "the only channel is busy";
  MixPeaks(mixer, 200);
  EXPECT_FALSE(mixer.IsPlaying(first));

  const int second = mixer.Play(mixer.AddSample(Tone(4410)), false);
  ASSERT_NE(second, -1);
  EXPECT_NE(second, first);
  EXPECT_FALSE(mixer.SetVolume(first, 0, false));
  EXPECT_FALSE(mixer.SetPan(first, 0));
  EXPECT_FALSE(mixer.SetPaused(first, true));
  EXPECT_FALSE(mixer.Stop(first));
  EXPECT_FALSE(mixer.Stop(-1));
  EXPECT_TRUE(mixer.IsPlaying(second));
  const StereoPeaks peaks = MixPeaks(mixer, 441);
  EXPECT_GT(peaks.left, kPeak - 60);
  EXPECT_GT(peaks.right, kPeak - 60);
}

TEST(FmodMixerTest, EachPlayKeepsTheLoopModeItStartedWith) {
  FmodMixer mixer(kRate, 2);
  const uint64_t sample = mixer.AddSample(Tone(100));
  ASSERT_TRUE(mixer.SetLoopMode(sample, true));
  const int looped = mixer.Play(sample, false);
  ASSERT_TRUE(mixer.SetLoopMode(sample, false));
  const int once = mixer.Play(sample, false);
  MixPeaks(mixer, 1000);
  EXPECT_TRUE(mixer.IsPlaying(looped));
  EXPECT_FALSE(mixer.IsPlaying(once));
}

TEST(FmodMixerTest, FreeingASampleStopsItsChannelsAndForgetsIt) {
  FmodMixer mixer(kRate, 2);
  const uint64_t sample = mixer.AddSample(Tone(4410));
  const int channel = mixer.Play(sample, false);
  mixer.FreeSample(sample);
  EXPECT_FALSE(mixer.IsPlaying(channel));
  EXPECT_EQ(mixer.FindSample(sample), nullptr);
  EXPECT_EQ(mixer.Play(sample, false), -1);
  EXPECT_EQ(MixPeaks(mixer, 441).left, 0);
}

TEST(FmodMixerTest, ASampleAtHalfTheOutputRateLastsTwiceAsLong) {
  FmodMixer mixer(kRate, 1);
  const int channel = mixer.Play(mixer.AddSample(Tone(1000, kRate / 2)), false);
  MixPeaks(mixer, 1990);
  EXPECT_TRUE(mixer.IsPlaying(channel));
  MixPeaks(mixer, 20);
  EXPECT_FALSE(mixer.IsPlaying(channel));
}

TEST(FmodMixerTest, AStereoSampleKeepsItsSides) {
  FmodMixer mixer(kRate, 1);
  auto data = std::make_shared<SampleData>();
  data->channels = 2;
  data->values = {1000, -2000, 1000, -2000};
  mixer.Play(mixer.AddSample(data), false);
  std::vector<int16_t> out(4);
  mixer.Mix(out.data(), 2);
  EXPECT_EQ(out, (std::vector<int16_t>{1000, -2000, 1000, -2000}));
}
