#pragma once
// The software mixer behind the sound library calls: samples by handle, channels with
// volume, pan, pause and loop, mixed into 16-bit stereo. Not locked: its one owner
// serialises every call, the audio thread's Mix included.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "os/fmod/SampleData.h"

class FmodMixer {
 public:
  static constexpr int kMaxChannels = 4095;

  FmodMixer(int outputRate, int channels);

  int OutputRate() const { return outputRate_; }

  // Handles are never reused, so a freed sample's handle stays unknown.
  uint64_t AddSample(std::shared_ptr<const SampleData> data);
  // Stops the sample's channels, then forgets it.
  void FreeSample(uint64_t sample);
  const SampleData* FindSample(uint64_t sample) const;
  bool SetLoopMode(uint64_t sample, bool loop);

  // A channel handle, or -1 when no channel is free or the sample is unknown. The new
  // channel starts at volume 255, pan 128, with the sample's current loop mode.
  int Play(uint64_t sample, bool paused);
  bool SetVolume(int channel, int volume, bool absolute);
  bool SetPan(int channel, int pan);
  bool SetPaused(int channel, bool paused);
  bool Stop(int channel);
  bool IsPlaying(int channel) const;
  // -1 for a channel that no longer plays.
  int Volume(int channel) const;
  int Pan(int channel) const;

  void SetMasterVolume(int volume);
  int MasterVolume() const { return masterVolume_; }
  void SetPanSeparation(float separation);

  // Adds nothing but the playing channels: writes `frames` stereo frames.
  void Mix(int16_t* out, int frames);

 private:
  struct Sample {
    std::shared_ptr<const SampleData> data;
    bool loop = false;
  };
  struct Channel {
    std::shared_ptr<const SampleData> data;
    uint64_t sample = 0;
    // Frames into the sample, 32.32 fixed point, and the advance per output frame.
    uint64_t position = 0;
    uint64_t step = 0;
    int volume = 255;
    int pan = 128;
    bool absolute = false;
    bool paused = false;
    bool loop = false;
    bool playing = false;
    uint32_t serial = 0;
  };

  Channel* Find(int handle);
  const Channel* Find(int handle) const;
  void MixChannel(Channel& channel, int frames);

  int outputRate_;
  std::vector<Channel> channels_;
  std::unordered_map<uint64_t, Sample> samples_;
  uint64_t nextSample_ = 1;
  uint32_t nextSerial_ = 1;
  int masterVolume_ = 255;
  float separation_ = 1.0f;
  std::vector<int32_t> accumulator_;
};
