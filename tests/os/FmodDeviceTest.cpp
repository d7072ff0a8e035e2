#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "os/fmod/Fmod.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kPeak = 12000;

// SDL's disk driver writes what the device plays into a file, at the pace of a real
// device.
class FmodDiskOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir_.File("out.raw").c_str(), 1);
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND));
    ASSERT_GT(FSOUND_GetNumDrivers(), 0);
    ASSERT_TRUE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS));
    FSOUND_SetSFXMasterVolume(255);
  }
  void TearDown() override {
    FSOUND_Close();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }

  FSOUND_SAMPLE* LoadTone() {
    const std::string wav = WavBytes(1, 22050, SineValues(4410, 1, 22050, kPeak));
    return FSOUND_Sample_Load(FSOUND_FREE, wav.data(), FSOUND_LOADMEMORY, wav.size());
  }

  // Waits for the channel to end, closes the device and measures what it played.
  StereoPeaks PlayedPeaks(int channel) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (FSOUND_IsPlaying(channel) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    FSOUND_Close();
    const std::string raw = ReadBytes(dir_.File("out.raw"));
    return PeaksOf(reinterpret_cast<const int16_t*>(raw.data()), raw.size() / 4);
  }

  TempDir dir_;
};

struct PlayCase {
  int volume;
  int pan;
  int left;
  int right;
};

class FmodDiskLevelTest : public FmodDiskOutputTest,
                          public ::testing::WithParamInterface<PlayCase> {};

}  // namespace

TEST_F(FmodDiskOutputTest, APlayedSampleReachesTheDeviceAndEnds) {
  FSOUND_SAMPLE* sample = LoadTone();
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(FSOUND_Sample_GetLength(sample), 4410u);
  int rate = 0;
  ASSERT_TRUE(FSOUND_Sample_GetDefaults(sample, &rate));
  EXPECT_EQ(rate, 22050);
  EXPECT_EQ(FSOUND_GetOutputRate(), 44100);
  const int channel = FSOUND_PlaySound(FSOUND_FREE, sample);
  ASSERT_NE(channel, -1);
  const StereoPeaks peaks = PlayedPeaks(channel);
  EXPECT_NEAR(peaks.left, kPeak, 400);
  EXPECT_NEAR(peaks.right, kPeak, 400);
}

TEST_P(FmodDiskLevelTest, TheDevicesLevelFollowsVolumeAndPan) {
  const PlayCase& c = GetParam();
  FSOUND_SAMPLE* sample = LoadTone();
  ASSERT_NE(sample, nullptr);
  const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, true);
  ASSERT_NE(channel, -1);
  ASSERT_TRUE(FSOUND_SetVolume(channel, c.volume));
  ASSERT_TRUE(FSOUND_SetPan(channel, c.pan));
  ASSERT_TRUE(FSOUND_SetPaused(channel, false));
  const StereoPeaks peaks = PlayedPeaks(channel);
  EXPECT_NEAR(peaks.left, c.left, 400);
  EXPECT_NEAR(peaks.right, c.right, 400);
}

INSTANTIATE_TEST_SUITE_P(Cases, FmodDiskLevelTest,
                         ::testing::Values(PlayCase{64, 128, kPeak * 64 / 255, kPeak * 64 / 255},
                                           PlayCase{255, 0, kPeak, 0},
                                           PlayCase{255, 255, 0, kPeak}));

TEST_F(FmodDiskOutputTest, TheEffectsMasterVolumeSilencesSamplesButNotAbsoluteVolumes) {
  FSOUND_SAMPLE* sample = LoadTone();
  FSOUND_SetSFXMasterVolume(0);
  EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 0);
  const int muted = FSOUND_PlaySound(FSOUND_FREE, sample);
  ASSERT_NE(muted, -1);
  const int absolute = FSOUND_PlaySoundEx(FSOUND_FREE, sample, true);
  ASSERT_TRUE(FSOUND_SetVolumeAbsolute(absolute, 128));
  ASSERT_TRUE(FSOUND_SetPan(absolute, 0));
  ASSERT_TRUE(FSOUND_SetPaused(absolute, false));
  const StereoPeaks peaks = PlayedPeaks(absolute);
  EXPECT_NEAR(peaks.left, kPeak * 128 / 255, 400);
  EXPECT_EQ(peaks.right, 0);
}

TEST_F(FmodDiskOutputTest, CloseFreesEverySampleAndLaterCallsDoNothing) {
  FSOUND_SAMPLE* sample = LoadTone();
  const int channel = FSOUND_PlaySound(FSOUND_FREE, sample);
  FSOUND_Close();
  EXPECT_EQ(FSOUND_GetOutputRate(), 0);
  EXPECT_EQ(FSOUND_Sample_GetLength(sample), 0u);
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, sample), -1);
  EXPECT_FALSE(FSOUND_StopSound(channel));
  FSOUND_Sample_Free(sample);
  EXPECT_EQ(LoadTone(), nullptr);
}

TEST(FmodNoDeviceTest, WithoutAnAudioDriverNothingOpensAndEveryCallIsHarmless) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_EQ(FSOUND_GetVersion(), 3.75f);
  EXPECT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND));
  EXPECT_EQ(FSOUND_GetNumDrivers(), 0);
  EXPECT_FALSE(FSOUND_Init(44100, 32, FSOUND_INIT_GLOBALFOCUS));
  EXPECT_EQ(FSOUND_GetOutputRate(), 0);
  const std::string wav = WavBytes(1, 44100, {1, 2, 3});
  EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, wav.data(), FSOUND_LOADMEMORY, wav.size()), nullptr);
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, nullptr), -1);
  EXPECT_FALSE(FSOUND_SetPan(-1, 0));
  EXPECT_FALSE(FSOUND_Stream_Close(nullptr));
  EXPECT_FALSE(FSOUND_Stream_Stop(nullptr));
  EXPECT_EQ(FSOUND_Stream_GetPosition(nullptr), 0);
  FSOUND_Close();
  unsetenv("SDL_AUDIODRIVER");
}
