/*
 * Opens the sound device before each test and closes it afterwards, steering SDL through
 * environment variables. These must be set before the device is created, because SDL reads them
 * when it opens the audio.
 */
#include "tests/platform/sound/SoundFixture.h"

#include <cstdlib>

#include "tests/support/SoundFixtures.h"

void SoundDeviceFixture::SetUp() {
  setenv("SDL_AUDIODRIVER", withDriver_ ? "disk" : "no-such-driver", 1);
  setenv("SDL_DISKAUDIOFILE", dir_.File("out.raw").c_str(), 1);
  if (withWindow_) SetSoundWindow(&window_);
  device_ = SoundDevice::Create(44100, 32);
  device_->SetEffectsVolume(128);
}

void SoundDeviceFixture::TearDown() {
  SoundDevice::ReleaseInstance();
  SetSoundWindow(nullptr);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

std::string SoundDeviceFixture::PlayedBytes() {
  // Closing the device completes the file; device_ dangles afterwards.
  SoundDevice::ReleaseInstance();
  return ReadBytes(dir_.File("out.raw"));
}

void WriteToneWav(const std::string& path, int frames, int rate, int channels) {
  WriteBytes(path, WavBytes(channels, rate, SineValues(frames, channels, rate, 12000)));
}
