/*
 * Owns one sample of the sound library: Load fills the handle, Play starts it on a free channel,
 * and GetLengthMs works out its duration. Without sound or without a handle, Play and GetLengthMs
 * return their "nothing" values.
 */
#include "platform/sound/SoundSample.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/object/DataBuffer.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/ReadFileBytes.h"
#include "platform/sound/SoundDevice.h"

ORBQUIZ_DEFINE_CLASS_RECORD(SoundSample, Object)

SoundSample::~SoundSample() {
  if (SoundAvailable.load() && handle_ != nullptr) FSOUND_Sample_Free(handle_);
}

int32_t SoundSample::Load(const std::string& file, StorageMode mode, uint32_t flags) {
  if (!SoundAvailable.load()) return 0;
  // The default mode needs the media archive; without one the file is read from the plain disk.
  if (mode == kStorageDefault && MediaArchive::Instance() == nullptr) mode = kStoragePlainDisk;
  mode = ResolveStorageMode(mode);
  FSOUND_SAMPLE* loaded = nullptr;
  if (mode == kStoragePlainDisk) {
    loaded = FSOUND_Sample_Load(FSOUND_FREE, file.c_str(), flags, 0);
  } else {
    DataBuffer bytes;
    // ReadFileBytes returns 0 on success. The library then gets the bytes in place of a name,
    // which FSOUND_LOADMEMORY tells it.
    if (!ReadFileBytes(file, bytes, mode)) {
      loaded = FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(bytes.Data()),
                                  flags | FSOUND_LOADMEMORY, static_cast<uint32_t>(bytes.Size()));
    }
  }
  if (loaded == nullptr) return -1;
  // The old sample goes only after the new one has loaded, so a failed load keeps the old one
  // playable.
  if (handle_ != nullptr) FSOUND_Sample_Free(handle_);
  handle_ = loaded;
  return 0;
}

int32_t SoundSample::Play(int32_t volume, int32_t pan, bool loop) {
  if (!SoundAvailable.load() || handle_ == nullptr) return -1;
  // Volume 200 with multiplier 0.5 plays at 100; with multiplier 2 it gives 400 and is limited to
  // 255.
  const double scaled = std::round(static_cast<double>(volume) * volumeMultiplier_);
  const int32_t v = static_cast<int32_t>(std::clamp(scaled, 0.0, 255.0));
  pan = std::clamp(pan, 0, 255);
  FSOUND_Sample_SetMode(handle_, loop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
  if (v == 255 && pan == 128) return FSOUND_PlaySound(FSOUND_FREE, handle_);
  // Started paused, so that nothing is heard before the volume and pan are set.
  const int32_t channel = FSOUND_PlaySoundEx(FSOUND_FREE, handle_, true);
  if (channel != -1) {
    FSOUND_SetVolume(channel, v);
    FSOUND_SetPan(channel, pan);
    FSOUND_SetPaused(channel, false);
  }
  return channel;
}

uint32_t SoundSample::GetLengthMs() const {
  if (!SoundAvailable.load() || handle_ == nullptr) return 0;
  // The sample's own rate, not the output's: a 22050 Hz sound lasts as long as it is.
  int rate = 0;
  if (!FSOUND_Sample_GetDefaults(handle_, &rate) || rate <= 0) return 0;
  // Multiplied in 64 bits, as 32 would overflow after about 97 seconds at 44100 Hz. 11025 frames
  // at 22050 Hz give 500 ms.
  const uint64_t ms =
      uint64_t{FSOUND_Sample_GetLength(handle_)} * 1000 / static_cast<uint64_t>(rate);
  return static_cast<uint32_t>(std::min<uint64_t>(ms, std::numeric_limits<uint32_t>::max()));
}
