/*
 * Checks the sound device and its samples by driving them and then asking the FSOUND library what
 * it really does. The fixtures differ only in flags set by their constructors, which the shared
 * SetUp reads when it opens the device with or without a driver or a window. Tests with samples
 * generate their WAV files in the temporary folder and load them from there. One test goes further
 * and measures the sound that reached the disk driver's file. The fade tests use stream players
 * without a library stream, so they look at levels, targets and steps alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "os/fmod/Fmod.h"
#include "platform/sound/SoundSample.h"
#include "tests/platform/sound/SoundFixture.h"
#include "tests/support/SoundFixtures.h"

namespace {

class SoundDeviceTest : public SoundDeviceFixture {
 protected:
  // Each call overwrites the same tone.wav. A failed load is reported but doesn't end the test,
  // and the sample is returned all the same.
  Ref<SoundSample> LoadTone(int frames, int rate = 44100) {
    WriteToneWav(dir_.File("tone.wav"), frames, rate);
    Ref<SoundSample> sample(new SoundSample());
    EXPECT_EQ(sample->Load(dir_.File("tone.wav"), kStoragePlainDisk, kSoundSampleFlags), 0);
    return sample;
  }
};

class SoundDeviceWithoutDriverTest : public SoundDeviceFixture {
 protected:
  // The flag has to be set here: the test framework calls SetUp after construction, and SetUp
  // reads it.
  SoundDeviceWithoutDriverTest() { withDriver_ = false; }
};

class SoundDeviceWithoutWindowTest : public SoundDeviceFixture {
 protected:
  SoundDeviceWithoutWindowTest() { withWindow_ = false; }
};

// The first three fields go into the play; the last two are what the library must report for the
// channel.
struct VolumeCase {
  int volume;
  float multiplier;
  int pan;
  int playedVolume;
  int playedPan;
};

class SoundSampleVolumeTest : public SoundDeviceTest,
                              public ::testing::WithParamInterface<VolumeCase> {};

}  // namespace

TEST_F(SoundDeviceTest, CreatingOpensTheLibraryAndTheSoundCardOnTheWindow) {
  EXPECT_TRUE(SoundAvailable.load());
  EXPECT_EQ(SoundDevice::Instance(), device_);
  EXPECT_NE(device_->GetDirectSound(), nullptr);
  EXPECT_TRUE(device_->HasPrimaryBuffer());
  EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 128);
}

TEST_F(SoundDeviceWithoutWindowTest, WithoutAWindowThereIsNoSoundCardButSound) {
  EXPECT_TRUE(SoundAvailable.load());
  EXPECT_EQ(device_->GetDirectSound(), nullptr);
}

TEST_F(SoundDeviceWithoutDriverTest, WithoutAnAudioDriverTheGameRunsSilently) {
  EXPECT_FALSE(SoundAvailable.load());
  ASSERT_NE(SoundDevice::Instance(), nullptr);
  WriteToneWav(dir_.File("tone.wav"), 100);
  Ref<SoundSample> sample(new SoundSample());
  // Without a driver a load still reports success, so missing sound doesn't count as a failed
  // resource; only IsLoaded, Play and the length show that there is nothing to hear.
  EXPECT_EQ(sample->Load(dir_.File("tone.wav"), kStoragePlainDisk, kSoundSampleFlags), 0);
  EXPECT_FALSE(sample->IsLoaded());
  EXPECT_EQ(sample->Play(255, 128, false), -1);
  EXPECT_EQ(sample->GetLengthMs(), 0u);
  device_->SetMuted(true);
  device_->Update(16);
  EXPECT_FALSE(device_->StopMusic(0));
}

TEST_F(SoundDeviceTest, MutingSilencesTheEffectsAndUnmutingRestoresTheirVolume) {
  device_->SetMuted(true);
  EXPECT_TRUE(device_->IsMuted());
  EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 0);
  device_->SetMuted(false);
  EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 128);
}

TEST_F(SoundDeviceTest, ASamplesLengthFollowsItsOwnRateWithoutOverflow) {
  EXPECT_EQ(LoadTone(22050, 22050)->GetLengthMs(), 1000u);
  EXPECT_EQ(LoadTone(4410, 44100)->GetLengthMs(), 100u);
  // 4.4 million frames: frames x 1000 no longer fits 32 bits.
  WriteBytes(dir_.File("long.wav"), WavBytes(1, 8000, std::vector<int16_t>(4400000, 0), 8));
  Ref<SoundSample> longSample(new SoundSample());
  ASSERT_EQ(longSample->Load(dir_.File("long.wav"), kStoragePlainDisk, kSoundSampleFlags), 0);
  // 4,400,000 x 1000 / 8000 = 550,000. The product 4,400,000,000 is above the 32-bit limit of
  // 4,294,967,295; wrapped, it would give about 13,129 ms.
  EXPECT_EQ(longSample->GetLengthMs(), 550000u);
}

TEST_F(SoundDeviceTest, AFileTheLibraryRefusesFailsItsLoad) {
  WriteBytes(dir_.File("bad.wav"), "RIFF\x10\0\0\0WAVEdata\xff\xff\xff\x7f");
  Ref<SoundSample> sample(new SoundSample());
  // A refused file and a missing one both answer -1, unlike the load without a driver, which
  // answers 0. The sample stays usable as an object, but its play gets no channel.
  EXPECT_EQ(sample->Load(dir_.File("bad.wav"), kStoragePlainDisk, kSoundSampleFlags), -1);
  EXPECT_EQ(sample->Load(dir_.File("missing.wav"), kStoragePlainDisk, kSoundSampleFlags), -1);
  EXPECT_EQ(sample->Play(255, 128, false), -1);
}

TEST_P(SoundSampleVolumeTest, PlayScalesTheVolumeAndLimitsVolumeAndPan) {
  const VolumeCase& c = GetParam();
  // One second of tone, so the channel is still playing when its volume and pan are read.
  Ref<SoundSample> sample = LoadTone(44100);
  sample->SetVolumeMultiplier(c.multiplier);
  const int channel = sample->Play(c.volume, c.pan, false);
  ASSERT_NE(channel, -1);
  EXPECT_EQ(FSOUND_GetVolume(channel), c.playedVolume);
  EXPECT_EQ(FSOUND_GetPan(channel), c.playedPan);
}

// The volume is multiplied first and limited to 0 to 255 afterwards: 200 x 1.5 = 300 is played at
// 255, and 1 x 255 just reaches the limit. The pan is limited alike, 300 to 255 and -5 to 0.
INSTANTIATE_TEST_SUITE_P(Cases, SoundSampleVolumeTest,
                         ::testing::Values(VolumeCase{200, 1.5f, 128, 255, 128},
                                           VolumeCase{100, 0.5f, 128, 50, 128},
                                           VolumeCase{1, 255.0f, 300, 255, 255},
                                           VolumeCase{255, 1.0f, -5, 255, 0},
                                           VolumeCase{-3, 1.0f, 128, 0, 128}));

TEST_F(SoundDeviceTest, APlayedSampleReachesTheOutputAtTheEffectsVolume) {
  Ref<SoundSample> sample = LoadTone(4410);
  const int channel = sample->Play(255, 0, false);
  ASSERT_NE(channel, -1);
  while (FSOUND_IsPlaying(channel)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The channel may end before the driver has written the last mixed block.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  // This releases the device, so device_ must not be used from here on.
  const std::string raw = PlayedBytes();
  // A stereo frame of 16-bit values takes four bytes.
  const StereoPeaks peaks = PeaksOf(reinterpret_cast<const int16_t*>(raw.data()), raw.size() / 4);
  // Pan 0 puts everything on the left. The tone's peak of 12000 is scaled by the effects volume,
  // 12000 x 128 / 255 = 6023, with some room for mixing.
  EXPECT_NEAR(peaks.left, 12000 * 128 / 255, 300);
  EXPECT_EQ(peaks.right, 0);
}

TEST_F(SoundDeviceTest, AFadeOverNoTimeEndsInTheNextFrame) {
  Ref<StreamPlayer> stream(new StreamPlayer(nullptr));
  // A duration of 0 must not lead to a division by zero; the next update, however short, lands on
  // the target.
  stream->StartFade(1.0f, 0.0f, 0);
  device_->SetStreams(stream.get(), nullptr, false);
  device_->Update(1);
  EXPECT_EQ(stream->fadeLevel, 0.0f);
  EXPECT_FALSE(device_->StopMusic(0)) << "a stream without the library's stream cannot stop";
}

TEST_F(SoundDeviceTest, TheHeardMusicFadesFromItsOwnLevel) {
  // The stream heard is the next one while the device cross-fades, the current one
  // otherwise; either fades from its own level, never from the other's.
  for (bool crossfading : {false, true}) {
    Ref<StreamPlayer> current(new StreamPlayer(nullptr));
    Ref<StreamPlayer> next(new StreamPlayer(nullptr));
    // Level and target are equal in both players, so neither is fading beforehand.
    current->fadeLevel = 0.25f;
    current->fadeTarget = 0.25f;
    next->fadeLevel = 0.75f;
    next->fadeTarget = 0.75f;
    device_->SetStreams(current.get(), next.get(), crossfading);
    EXPECT_TRUE(device_->FadeHeardMusic(0.0f, 100));
    StreamPlayer* heard = crossfading ? next.get() : current.get();
    StreamPlayer* other = crossfading ? current.get() : next.get();
    EXPECT_EQ(heard->fadeTarget, 0.0f) << crossfading;
    // The step is the level spread over 100 ms: 0.25 gives 0.0025 for the current stream, 0.75
    // gives 0.0075 for the next. No update has run yet, so the level is still the starting one.
    EXPECT_FLOAT_EQ(heard->fadeStep, heard->fadeLevel / 100.0f) << crossfading;
    EXPECT_NE(other->fadeTarget, 0.0f) << crossfading;
  }
  device_->SetStreams(nullptr, nullptr, false);
  EXPECT_FALSE(device_->FadeHeardMusic(0.0f, 100));
}
