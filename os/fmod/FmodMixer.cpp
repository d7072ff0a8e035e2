/*
 * Mixes the playing channels into 16-bit stereo and keeps the table of loaded samples. Play ties a
 * free channel to a sample and returns a handle; the later channel calls turn that handle back
 * into a channel through Find, which rejects it once the sound has ended. Mix sums the unpaused
 * channels into a wide accumulator, and a sound that runs out frees its channel there. There is no
 * locking here, so the caller must keep Mix and the other calls from overlapping.
 */
#include "os/fmod/FmodMixer.h"

#include <algorithm>

namespace {

// A handle is the channel's number in the low bits and its reuse count above them.
constexpr int kIndexBits = 12;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
// The serial gets the 19 bits left below the sign bit, at most 524287, so a valid handle is never
// negative and can't be mistaken for -1.
constexpr uint32_t kMaxSerial = (1u << (31 - kIndexBits)) - 1;

int Clamp255(int value) { return std::clamp(value, 0, 255); }

}  // namespace

FmodMixer::FmodMixer(int outputRate, int channels)
    : outputRate_(outputRate), channels_(std::clamp(channels, 1, kMaxChannels)) {}

uint64_t FmodMixer::AddSample(std::shared_ptr<const SampleData> data) {
  const uint64_t handle = nextSample_++;
  samples_[handle] = Sample{std::move(data), false};
  return handle;
}

void FmodMixer::FreeSample(uint64_t sample) {
  for (Channel& channel : channels_) {
    if (channel.playing && channel.sample == sample) {
      // Channels hold their own share of the data, so erasing the table entry alone would let them
      // play on.
      channel.playing = false;
      channel.data.reset();
    }
  }
  samples_.erase(sample);
}

const SampleData* FmodMixer::FindSample(uint64_t sample) const {
  auto found = samples_.find(sample);
  // The pointer is borrowed from the table and is good only until the sample is freed.
  return found == samples_.end() ? nullptr : found->second.data.get();
}

bool FmodMixer::SetLoopMode(uint64_t sample, bool loop) {
  auto found = samples_.find(sample);
  if (found == samples_.end()) return false;
  found->second.loop = loop;
  return true;
}

int FmodMixer::Play(uint64_t sample, bool paused) {
  auto found = samples_.find(sample);
  if (found == samples_.end()) return -1;
  // Paused channels still count as playing, so they are not taken over.
  auto freeChannel = std::find_if(channels_.begin(), channels_.end(),
                                  [](const Channel& channel) { return !channel.playing; });
  if (freeChannel == channels_.end()) return -1;
  const uint32_t serial = nextSerial_;
  // Wraps to 1, not 0, and stays within the bits the handle has for it.
  nextSerial_ = nextSerial_ == kMaxSerial ? 1 : nextSerial_ + 1;
  Channel& channel = *freeChannel;
  // Clears what the last sound left behind, such as its position, volume and pan.
  channel = Channel{};
  channel.data = found->second.data;
  channel.sample = sample;
  // Source frames per output frame, with 32 fraction bits: a 22050 Hz sample on a 44100 Hz output
  // steps by 0.5, stored as 2^31.
  channel.step = (static_cast<uint64_t>(channel.data->rate) << 32) / outputRate_;
  // Copied at the start, so SetLoopMode does not affect sounds already playing.
  channel.loop = found->second.loop;
  channel.paused = paused;
  channel.playing = true;
  channel.serial = serial;
  const int index = static_cast<int>(freeChannel - channels_.begin());
  // Serial 3 on channel 5 gives 3 * 4096 + 5 = 12293; Find splits it again with the same shift and
  // mask.
  return static_cast<int>((serial << kIndexBits) | static_cast<uint32_t>(index));
}

FmodMixer::Channel* FmodMixer::Find(int handle) {
  return const_cast<Channel*>(static_cast<const FmodMixer*>(this)->Find(handle));
}

const FmodMixer::Channel* FmodMixer::Find(int handle) const {
  if (handle < 0) return nullptr;
  const uint32_t index = static_cast<uint32_t>(handle) & kIndexMask;
  const uint32_t serial = static_cast<uint32_t>(handle) >> kIndexBits;
  if (index >= channels_.size()) return nullptr;
  const Channel& channel = channels_[index];
  // Both tests matter: the channel may have stopped, or may by now be playing a later sound with
  // another serial.
  return channel.playing && channel.serial == serial ? &channel : nullptr;
}

bool FmodMixer::SetVolume(int handle, int volume, bool absolute) {
  Channel* channel = Find(handle);
  if (channel == nullptr) return false;
  channel->volume = Clamp255(volume);
  channel->absolute = absolute;
  return true;
}

bool FmodMixer::SetPan(int handle, int pan) {
  Channel* channel = Find(handle);
  if (channel == nullptr) return false;
  channel->pan = Clamp255(pan);
  return true;
}

bool FmodMixer::SetPaused(int handle, bool paused) {
  Channel* channel = Find(handle);
  if (channel == nullptr) return false;
  channel->paused = paused;
  return true;
}

bool FmodMixer::Stop(int handle) {
  Channel* channel = Find(handle);
  if (channel == nullptr) return false;
  channel->playing = false;
  channel->data.reset();
  return true;
}

bool FmodMixer::IsPlaying(int handle) const { return Find(handle) != nullptr; }

int FmodMixer::Volume(int handle) const {
  const Channel* channel = Find(handle);
  return channel != nullptr ? channel->volume : -1;
}

int FmodMixer::Pan(int handle) const {
  const Channel* channel = Find(handle);
  return channel != nullptr ? channel->pan : -1;
}

void FmodMixer::SetMasterVolume(int volume) { masterVolume_ = Clamp255(volume); }

void FmodMixer::SetPanSeparation(float separation) {
  separation_ = std::clamp(separation, 0.0f, 1.0f);
}

void FmodMixer::Mix(int16_t* out, int frames) {
  accumulator_.assign(static_cast<size_t>(frames) * 2, 0);
  for (Channel& channel : channels_) {
    if (channel.playing && !channel.paused) MixChannel(channel, frames);
  }
  for (size_t i = 0; i < accumulator_.size(); ++i) {
    // Clipping waits until the channels are summed: 30000 + 10000 - 20000 comes out as 20000,
    // where clipping at each step would give 12767.
    out[i] = static_cast<int16_t>(std::clamp(accumulator_[i], -32768, 32767));
  }
}

void FmodMixer::MixChannel(Channel& channel, int frames) {
  const SampleData& data = *channel.data;
  const uint64_t length = data.Frames();
  // Centre plays at full level on both sides; a pan towards one side fades the other.
  const float pan = 128.0f + (channel.pan - 128) * separation_;
  const float master = channel.absolute ? 1.0f : masterVolume_ / 255.0f;
  const float level = channel.volume / 255.0f * master;
  // At full separation, pan 128 gives 1.0 on both sides and pan 255 gives 0 on the left. At
  // separation 0.5, pan 0 is drawn in to 64, so the right side keeps 64 / 128 = 0.5.
  const float left = level * std::min(1.0f, (255.0f - pan) / 127.0f);
  const float right = level * std::min(1.0f, pan / 128.0f);
  // Mono samples feed their single value to both sides.
  const int second = data.channels == 2 ? 1 : 0;
  for (int frame = 0; frame < frames; ++frame) {
    // The whole part picks the source frame; the fraction is dropped, with no blending between
    // neighbours.
    uint64_t index = channel.position >> 32;
    if (index >= length) {
      if (!channel.loop) {
        // The end is noticed only when a frame past it is wanted, so a sound that finishes exactly
        // with the buffer counts as playing until the next Mix.
        channel.playing = false;
        channel.data.reset();
        return;
      }
      // Keeps the overshoot instead of restarting at 0: in a 100-frame loop, position 100.5
      // becomes 0.5, so the pitch stays even across the seam.
      channel.position %= length << 32;
      index = channel.position >> 32;
    }
    const int16_t* values = &data.values[index * data.channels];
    accumulator_[2 * frame] += static_cast<int32_t>(values[0] * left);
    accumulator_[2 * frame + 1] += static_cast<int32_t>(values[second] * right);
    channel.position += channel.step;
  }
}
