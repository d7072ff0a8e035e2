#include <gtest/gtest.h>

#include "os/dsound/DirectSound.h"

namespace {

HWND FakeWindow() { return reinterpret_cast<HWND>(0x1000); }

WAVEFORMATEX Pcm16(uint16_t channels, uint32_t rate) {
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<uint16_t>(channels * 2);
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  return format;
}

class DirectSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(DirectSoundCreate(nullptr, &sound_), DS_OK); }
  void TearDown() override {
    ResetDirectSoundFailuresForTesting();
    if (sound_ != nullptr) sound_->Release();
  }
  IDirectSound* sound_ = nullptr;
};

}  // namespace

TEST_F(DirectSoundTest, ThePrimaryBufferNeedsThePriorityLevelAndTakesAStereoFormat) {
  DSBUFFERDESC primary;
  primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
  IDirectSoundBuffer* buffer = nullptr;
  EXPECT_EQ(sound_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);
  ASSERT_EQ(sound_->SetCooperativeLevel(FakeWindow(), DSSCL_NORMAL), DS_OK);
  EXPECT_LT(sound_->CreateSoundBuffer(&primary, &buffer), 0);
  ASSERT_EQ(sound_->SetCooperativeLevel(FakeWindow(), DSSCL_PRIORITY), DS_OK);
  ASSERT_EQ(sound_->CreateSoundBuffer(&primary, &buffer), DS_OK);
  const WAVEFORMATEX wanted = Pcm16(2, 44100);
  ASSERT_EQ(buffer->SetFormat(&wanted), DS_OK);
  WAVEFORMATEX format;
  ASSERT_EQ(buffer->GetFormat(&format), DS_OK);
  EXPECT_EQ(format.nChannels, 2);
  EXPECT_EQ(format.nSamplesPerSec, 44100u);
  EXPECT_EQ(format.nAvgBytesPerSec, 176400u);
  void* audio = nullptr;
  uint32_t bytes = 0;
  EXPECT_LT(buffer->Lock(0, 0, &audio, &bytes), 0) << "the primary buffer holds no memory";
  EXPECT_EQ(buffer->Release(), 0u);
}

TEST_F(DirectSoundTest, ASecondaryBufferIsClearedMemoryLockedOnceAtATime) {
  const WAVEFORMATEX format = Pcm16(1, 22050);
  DSBUFFERDESC description;
  description.dwFlags = DSBCAPS_STATIC | DSBCAPS_GLOBALFOCUS;
  description.dwBufferBytes = 1000;
  description.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  ASSERT_EQ(sound_->CreateSoundBuffer(&description, &buffer), DS_OK);
  void* audio = nullptr;
  uint32_t bytes = 0;
  ASSERT_EQ(buffer->Lock(0, 0, &audio, &bytes), DS_OK);
  EXPECT_EQ(bytes, 1000u);
  EXPECT_EQ(static_cast<uint8_t*>(audio)[999], 0);
  void* again = nullptr;
  EXPECT_EQ(buffer->Lock(0, 0, &again, &bytes), DSERR_ALREADYLOCKED);
  EXPECT_EQ(buffer->Unlock(audio, 1000), DS_OK);
  EXPECT_EQ(buffer->Unlock(audio, 1000), DSERR_NOTLOCKED);
  EXPECT_EQ(buffer->Lock(900, 200, &audio, &bytes), DSERR_INVALIDPARAM);
  WAVEFORMATEX read;
  ASSERT_EQ(buffer->GetFormat(&read), DS_OK);
  EXPECT_EQ(read.nSamplesPerSec, 22050u);
  buffer->Release();
}

TEST_F(DirectSoundTest, BuffersOfNoSizeTooLargeOrWithoutAFormatAreRefused) {
  const WAVEFORMATEX format = Pcm16(2, 44100);
  DSBUFFERDESC description;
  description.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  for (uint32_t bytes : {0u, DSBSIZE_MAX + 1}) {
    description.dwBufferBytes = bytes;
    EXPECT_EQ(sound_->CreateSoundBuffer(&description, &buffer), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer, nullptr);
  }
  description.dwBufferBytes = 16;
  description.lpwfxFormat = nullptr;
  EXPECT_EQ(sound_->CreateSoundBuffer(&description, &buffer), DSERR_INVALIDPARAM);
}

TEST_F(DirectSoundTest, InjectedFailuresFailTheNextCallsOnly) {
  FailDirectSoundCallForTesting(DirectSoundCall::kSetCooperativeLevel);
  EXPECT_EQ(sound_->SetCooperativeLevel(FakeWindow(), DSSCL_PRIORITY), DSERR_GENERIC);
  EXPECT_EQ(sound_->SetCooperativeLevel(FakeWindow(), DSSCL_PRIORITY), DS_OK);
  FailDirectSoundCallForTesting(DirectSoundCall::kDirectSoundCreate);
  IDirectSound* other = nullptr;
  EXPECT_EQ(DirectSoundCreate(nullptr, &other), DSERR_GENERIC);
  EXPECT_EQ(other, nullptr);
}
