#pragma once
// A sound device on SDL's disk driver (or on no driver at all), with a sound window of
// 640 pixels, for the sound tests.

#include <gtest/gtest.h>

#include <string>

#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundWindow.h"
#include "tests/support/TempDir.h"

class FakeSoundWindow : public SoundWindow {
 public:
  HWND GetHwnd() const override { return reinterpret_cast<HWND>(0x1000); }
  int32_t GetWidth() const override { return width; }
  int32_t width = 640;
};

class SoundDeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Closes the device and the library, and answers what the device played.
  std::string PlayedBytes();

  // Set before SetUp to start without an audio driver or a window.
  bool withDriver_ = true;
  bool withWindow_ = true;
  TempDir dir_;
  FakeSoundWindow window_;
  SoundDevice* device_ = nullptr;
};

// A WAV file of a 441 Hz sine of peak 12000 on disk.
void WriteToneWav(const std::string& path, int frames, int rate = 44100, int channels = 1);
