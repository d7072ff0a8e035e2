/*
 * Opens FMOD and DirectSound, and moves the fades of the current and the next music stream on each
 * Update. Fades, swaps and stops share the stream pointers and state flags under one recursive
 * mutex, while volumes and the mute flag are atomics. A stop with a fade is spread over several
 * calls: StopMusic starts the fade and sets a flag, and Update completes the stop once the level
 * reaches its target. When both streams of a crossfade have reached their targets, Update makes
 * the next stream the current one.
 */
#include "platform/sound/SoundDevice.h"

#include <algorithm>

#include "core/object/ProcessWide.h"
#include "os/fmod/Fmod.h"
#include "platform/sound/SoundWindow.h"

std::atomic<bool> SoundAvailable{false};

std::atomic<SoundDevice*> SoundDevice::instance_{nullptr};

namespace {

constexpr float kMinimumFmodVersion = 3.75f;

WAVEFORMATEX PrimaryFormat() {
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = 44100;
  // Samples per second times the block size: 44100 * 4 = 176400, where a block is 2 channels of 2
  // bytes.
  format.nAvgBytesPerSec = 176400;
  format.nBlockAlign = 4;
  format.wBitsPerSample = 16;
  return format;
}

// The exact comparison of floats works because StepStream clamps the level to the target itself. A
// missing stream counts as having arrived.
bool ReachedTarget(const StreamPlayer* stream) {
  return stream == nullptr || stream->fadeLevel == stream->fadeTarget;
}

}  // namespace

ORBQUIZ_DEFINE_CLASS_RECORD(SoundDevice, Task)

SoundDevice* SoundDevice::Create(int32_t mixRate, int32_t channels) {
  // The old device closes the library as it goes: before it is opened again.
  ReleaseInstance();
  // The result is not needed here: a device is made even when the library does not open, and
  // SoundAvailable tells the other methods to leave the library alone.
  InitFmod(mixRate, channels);
  auto* device = new SoundDevice();
  device->AddRef();
  ReplaceProcessWide(instance_, device);
  SoundWindow* window = GetSoundWindow();
  device->InitDirectSound(window != nullptr ? window->GetHwnd() : nullptr);
  return device;
}

void SoundDevice::ReleaseInstance() { ReplaceProcessWide(instance_, nullptr); }

HRESULT SoundDevice::InitFmod(int32_t mixRate, int32_t channels) {
  if (FSOUND_GetVersion() < kMinimumFmodVersion) return DSERR_GENERIC;
  FSOUND_SetHWND(nullptr);
  FSOUND_SetMixer(FSOUND_MIXER_QUALITY_AUTODETECT);
  FSOUND_SetOutput(FSOUND_OUTPUT_DSOUND);
  if (FSOUND_GetNumDrivers() > 0) {
    uint32_t caps = 0;
    FSOUND_GetDriverCaps(FSOUND_GetDriver(), &caps);
  } else {
    FSOUND_SetOutput(FSOUND_OUTPUT_WINMM);
    if (FSOUND_GetNumDrivers() <= 0) SoundAvailable.store(false);
  }
  if (!FSOUND_Init(mixRate, channels, FSOUND_INIT_GLOBALFOCUS)) {
    SoundAvailable.store(false);
    return DSERR_GENERIC;
  }
  FSOUND_SetPanSeperation(1.0f);
  SoundAvailable.store(true);
  return DS_OK;
}

void SoundDevice::InitDirectSound(HWND window) {
  if (window == nullptr) return;
  IDirectSound* sound = nullptr;
  if (DirectSoundCreate(nullptr, &sound) != DS_OK) return;
  if (sound->SetCooperativeLevel(window, DSSCL_PRIORITY) != DS_OK) {
    // Setting the primary buffer's format needs the priority level, so at the normal level the
    // DirectSound object is kept without a primary buffer.
    sound->SetCooperativeLevel(window, DSSCL_NORMAL);
    directSound_ = sound;
    return;
  }
  DSBUFFERDESC description;
  description.dwFlags = DSBCAPS_PRIMARYBUFFER;
  IDirectSoundBuffer* primary = nullptr;
  if (sound->CreateSoundBuffer(&description, &primary) == DS_OK) {
    const WAVEFORMATEX format = PrimaryFormat();
    primary->SetFormat(&format);
  }
  primaryBuffer_ = primary;
  directSound_ = sound;
}

SoundDevice::~SoundDevice() {
  // Cleared before the library closes, so that methods testing the flag from here on make no more
  // calls into it.
  SoundAvailable.store(false);
  FSOUND_Close();
  current_ = nullptr;
  next_ = nullptr;
  if (primaryBuffer_ != nullptr) primaryBuffer_->Release();
  if (directSound_ != nullptr) directSound_->Release();
}

void SoundDevice::SetMuted(bool muted) {
  if (!SoundAvailable.load()) return;
  std::lock_guard<std::recursive_mutex> lock(music_);
  // Stored before the volumes are applied: when unmuting, ApplyStreamVolumeLocked would still see
  // the mute and send nothing.
  muted_.store(muted);
  if (muted) {
    FSOUND_SetSFXMasterVolume(0);
    for (StreamPlayer* stream : {current_.get(), next_.get()}) {
      // Only the channel is silenced; the stream's own volume stays as it was, for unmuting to
      // restore.
      if (stream != nullptr) FSOUND_SetVolumeAbsolute(stream->channel, 0);
    }
  } else {
    FSOUND_SetSFXMasterVolume(effectsVolume_.load());
    for (StreamPlayer* stream : {current_.get(), next_.get()}) {
      if (stream != nullptr) ApplyStreamVolumeLocked(stream, stream->volume);
    }
  }
}

void SoundDevice::SetEffectsVolume(uint8_t volume) {
  // Kept even while muted, as SetMuted sends this value when the mute ends.
  effectsVolume_.store(volume);
  if (SoundAvailable.load() && !muted_.load()) FSOUND_SetSFXMasterVolume(volume);
}

void SoundDevice::SetStreams(StreamPlayer* current, StreamPlayer* next, bool crossfading) {
  std::lock_guard<std::recursive_mutex> lock(music_);
  current_ = current;
  next_ = next;
  crossfading_ = crossfading;
  // Both flags make StopMusicLocked refuse, so new streams must start with them cleared.
  stopping_ = false;
  stopped_ = false;
}

bool SoundDevice::FadeHeardMusic(float to, int32_t ms) {
  if (!SoundAvailable.load()) return false;
  std::lock_guard<std::recursive_mutex> lock(music_);
  if (!current_) return false;
  // During a crossfade the incoming stream counts as the heard one. Its fade starts from the
  // present level, so the volume does not jump.
  StreamPlayer* heard = crossfading_ && next_ ? next_.get() : current_.get();
  heard->StartFade(heard->fadeLevel, to, ms);
  return true;
}

void SoundDevice::Update(int32_t elapsed) {
  if (!SoundAvailable.load()) return;
  std::lock_guard<std::recursive_mutex> lock(music_);
  if (!current_) return;
  StepStream(current_.get(), elapsed);
  if (next_) {
    // While a start delay is left, the next stream's fade waits. With a delay of 50 and 20 elapsed
    // per call, the delay goes to 30, 10 and -10, is set to 0, and the fade moves from the fourth
    // call on.
    if (crossfading_ && startDelay_ != 0) {
      startDelay_ -= elapsed;
      if (startDelay_ < 0) {
        FSOUND_Stream_SetPosition(next_->stream, 0);
        startDelay_ = 0;
      }
    } else {
      StepStream(next_.get(), elapsed);
    }
  }
  if (!ReachedTarget(current_.get())) return;
  if (stopping_) {
    // Cleared first, because StopMusicLocked returns at once while a stop is pending.
    stopping_ = false;
    StopMusicLocked(0);
  }
  if (next_ && ReachedTarget(next_.get()) && crossfading_) {
    SwapStreams();
    crossfading_ = false;
  }
}

void SoundDevice::StepStream(StreamPlayer* stream, int32_t elapsed) {
  // The direction comes from comparing level and target, so the step is a size without sign. With
  // 20 elapsed and a step of 0.002 the change is 0.04: a level of 0.98 rising to 1 would pass it
  // and is held at 1.
  const float change = static_cast<float>(elapsed) * stream->fadeStep;
  if (stream->fadeLevel < stream->fadeTarget) {
    stream->fadeLevel = std::min(stream->fadeLevel + change, stream->fadeTarget);
  } else if (stream->fadeLevel > stream->fadeTarget) {
    stream->fadeLevel = std::max(stream->fadeLevel - change, stream->fadeTarget);
  }
  ApplyStreamVolumeLocked(stream, stream->volume);
}

void SoundDevice::ApplyStreamVolume(StreamPlayer* stream, uint8_t volume) {
  std::lock_guard<std::recursive_mutex> lock(music_);
  ApplyStreamVolumeLocked(stream, volume);
}

void SoundDevice::ApplyStreamVolumeLocked(StreamPlayer* stream, uint8_t volume) {
  if (stream == nullptr) return;
  // Stored before the early return, so that a volume set while muted takes effect on unmuting.
  stream->volume = volume;
  if (!SoundAvailable.load() || muted_.load() || stream->stream == nullptr) return;
  // One division by 255 scales the product of two volumes back to a single range. Volume 100,
  // multiplier 1, music volume 128 and fade level 0.5 give about 25.1, sent as 25.
  const float level =
      volume * stream->volumeMultiplier * musicVolume_.load() * (1.0f / 255.0f) * stream->fadeLevel;
  FSOUND_SetVolumeAbsolute(stream->channel, static_cast<int>(level));
}

void SoundDevice::SwapStreams() {
  // Update and StopMusicLocked call this with the mutex already held, which works because it is
  // recursive.
  std::lock_guard<std::recursive_mutex> lock(music_);
  if (current_ && current_->stream != nullptr && FSOUND_Stream_Stop(current_->stream) &&
      FSOUND_Stream_Close(current_->stream)) {
    // The handle is dropped only after stop and close have both succeeded; the null then keeps
    // volume changes and stops away from the closed stream.
    current_->channel = -1;
    current_->stream = nullptr;
  }
  std::swap(current_, next_);
}

bool SoundDevice::StopMusic(int32_t fadeMs) {
  std::lock_guard<std::recursive_mutex> lock(music_);
  return StopMusicLocked(fadeMs);
}

// The caller must hold the music mutex. True means the music was stopped in this call; starting a
// fade returns false, since the stop is still to come.
bool SoundDevice::StopMusicLocked(int32_t fadeMs) {
  if (!SoundAvailable.load() || !current_ || stopped_ || stopping_) return false;
  if (fadeMs != 0) {
    stopping_ = true;
    current_->StartFade(current_->fadeLevel, 0.0f, fadeMs);
    if (crossfading_ && next_) {
      next_->StartFade(next_->fadeLevel, 0.0f, fadeMs);
      // With a delay left, Update would not step the next stream and its fade-out would wait.
      startDelay_ = 0;
    }
    return false;
  }
  if (current_->stream == nullptr) {
    stopping_ = false;
    return false;
  }
  if (crossfading_) {
    FSOUND_Stream_Stop(current_->stream);
    SwapStreams();
    crossfading_ = false;
    // After the swap this is the incoming stream, whose position is saved and which is stopped
    // below.
    if (!current_ || current_->stream == nullptr) return false;
  }
  current_->savedPosition = FSOUND_Stream_GetPosition(current_->stream);
  stopping_ = false;
  if (!FSOUND_Stream_Stop(current_->stream)) return false;
  // Makes later stops return false until SetStreams clears it, so the saved position is not
  // overwritten by a second stop.
  stopped_ = true;
  return true;
}
