#pragma once
// One loaded sample of the sound library with the volume multiplier of its resource.

#include <cstdint>
#include <string>

#include "core/object/Object.h"
#include "core/storage/StorageMode.h"
#include "os/fmod/Fmod.h"

// The sound resources pass these: 16-bit mono signed, used only for data without a
// header.
constexpr uint32_t kSoundSampleFlags = FSOUND_16BITS | FSOUND_MONO | FSOUND_SIGNED;

class SoundSample : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  SoundSample() = default;
  // Frees the library's sample (stopping its channels) while sound is available.
  ~SoundSample() override;

  // 0 when loaded, and also when sound is unavailable (nothing is loaded then); -1 when
  // the file cannot be read or the library refuses it. Mode 1 hands the library the
  // file name; other modes read the bytes first. Runs on the loader thread.
  int32_t Load(const std::string& file, StorageMode mode, uint32_t flags);
  // The channel, or -1 when nothing plays. The volume is multiplied by the volume
  // multiplier and limited to 0..255, like the pan (0 left, 128 centre, 255 right).
  int32_t Play(int32_t volume, int32_t pan, bool loop);
  // The length in milliseconds at the sample's own rate; 0 without a sample or sound.
  uint32_t GetLengthMs() const;

  bool IsLoaded() const { return handle_ != nullptr; }
  float GetVolumeMultiplier() const { return volumeMultiplier_; }
  void SetVolumeMultiplier(float multiplier) { volumeMultiplier_ = multiplier; }

 private:
  FSOUND_SAMPLE* handle_ = nullptr;
  float volumeMultiplier_ = 1.0f;
};
