#pragma once
// The process's sound system: opens the sound library and the sound card, keeps the
// effects volume and the mute state, and as a frame-timer task advances the fades of
// the music streams.
//
// Threads: the host thread creates, mutes and unmutes and releases; the game thread
// plays and updates; the loader thread uses the sound card for the WAV cache. The mute
// state and the volumes are atomic, the music state is kept under a lock of its own.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/object/Ref.h"
#include "core/scene/Task.h"
#include "os/dsound/DirectSound.h"
#include "os/user32/WindowHandle.h"
#include "platform/sound/StreamPlayer.h"

// True from a successful opening of the sound library until the device goes. Every
// sound operation tests it first and does nothing while it is false.
extern std::atomic<bool> SoundAvailable;

class SoundDevice : public Task {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Opens the sound library (a failure leaves sound unavailable and is not fatal),
  // makes the device with one reference for the process-wide pointer, and opens the
  // sound card on the registered sound window.
  static SoundDevice* Create(int32_t mixRate, int32_t channels);
  static SoundDevice* Instance() { return instance_.load(std::memory_order_acquire); }
  static void ReleaseInstance();

  // DS_OK, or DSERR_GENERIC when no sound can be played.
  static HRESULT InitFmod(int32_t mixRate, int32_t channels);
  // Without a window, or when the card cannot be had, the device keeps none.
  void InitDirectSound(HWND window);

  void SetMuted(bool muted);
  bool IsMuted() const { return muted_.load(); }
  uint8_t GetEffectsVolume() const { return effectsVolume_.load(); }
  // Applied to the library at once unless muted.
  void SetEffectsVolume(uint8_t volume);
  uint8_t GetMusicVolume() const { return musicVolume_.load(); }
  void SetMusicVolume(uint8_t volume) { musicVolume_.store(volume); }
  // The sound card, or null; the device keeps its reference.
  IDirectSound* GetDirectSound() const { return directSound_; }
  bool HasPrimaryBuffer() const { return primaryBuffer_ != nullptr; }

  void Update(int32_t elapsed) override;
  // True only when the music stopped at once; a fade stops it in a later Update.
  bool StopMusic(int32_t fadeMs);
  // Stores the volume (0..255) in the stream and sets its channel's level.
  void ApplyStreamVolume(StreamPlayer* stream, uint8_t volume);
  void SwapStreams();
  void SetStreams(StreamPlayer* current, StreamPlayer* next, bool crossfading);
  // Fades the music that is heard, the next stream while the device cross-fades and
  // the current one otherwise, from that stream's own level to `to` over `ms`. False
  // (nothing changes) while sound is unavailable or no stream is current.
  bool FadeHeardMusic(float to, int32_t ms);

  ~SoundDevice() override;

 private:
  SoundDevice() = default;

  void StepStream(StreamPlayer* stream, int32_t elapsed);
  bool StopMusicLocked(int32_t fadeMs);
  void ApplyStreamVolumeLocked(StreamPlayer* stream, uint8_t volume);

  static std::atomic<SoundDevice*> instance_;

  IDirectSoundBuffer* primaryBuffer_ = nullptr;
  IDirectSound* directSound_ = nullptr;
  std::atomic<bool> muted_{false};
  std::atomic<uint8_t> effectsVolume_{255};
  std::atomic<uint8_t> musicVolume_{255};
  std::recursive_mutex music_;
  Ref<StreamPlayer> current_;
  Ref<StreamPlayer> next_;
  bool crossfading_ = false;
  int32_t startDelay_ = 0;
  bool stopping_ = false;
  bool stopped_ = false;
};
