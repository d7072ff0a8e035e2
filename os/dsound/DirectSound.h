#pragma once
// The sound-card interface's stand-in, as far as the game uses it: the device object
// with its cooperative level, the primary buffer whose format it sets, and static
// buffers that hold decoded sound in memory until it is written out. Nothing here
// plays: playing goes through the sound library. Objects are counted (AddRef,
// Release) and safe to use from any thread; one buffer is used by one thread at a time.

#include <atomic>
#include <cstdint>
#include <vector>

#include "os/com/Result.h"
#include "os/user32/WindowHandle.h"

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DSERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DSERR_ALREADYLOCKED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_NOTLOCKED = static_cast<HRESULT>(0x8878005Au);

constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;

constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr uint32_t DSBCAPS_STATIC = 0x2;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;

// The largest secondary buffer, in bytes.
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// The stand-in's own records: callers never depend on their sizes.
struct WAVEFORMATEX {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
};

struct DSBUFFERDESC {
  uint32_t dwFlags = 0;
  uint32_t dwBufferBytes = 0;
  const WAVEFORMATEX* lpwfxFormat = nullptr;
};

class DirectSoundObject {
 public:
  DirectSoundObject(const DirectSoundObject&) = delete;
  DirectSoundObject& operator=(const DirectSoundObject&) = delete;
  uint32_t AddRef();
  uint32_t Release();

 protected:
  DirectSoundObject() = default;
  virtual ~DirectSoundObject() = default;

 private:
  std::atomic<uint32_t> count_{1};
};

class IDirectSoundBuffer : public DirectSoundObject {
 public:
  // The primary buffer only: 16-bit PCM of 1 or 2 channels at 4000 to 192000 Hz.
  HRESULT SetFormat(const WAVEFORMATEX* format);
  HRESULT GetFormat(WAVEFORMATEX* format);
  // The secondary buffer's bytes from `offset`; `bytes` 0 means all of it. One lock
  // at a time; the bytes stay the buffer's.
  HRESULT Lock(uint32_t offset, uint32_t bytes, void** audio, uint32_t* audioBytes);
  HRESULT Unlock(void* audio, uint32_t audioBytes);

 private:
  friend class IDirectSound;
  IDirectSoundBuffer(bool primary, const WAVEFORMATEX& format, uint32_t bytes);

  bool primary_;
  WAVEFORMATEX format_;
  std::vector<uint8_t> memory_;
  bool locked_ = false;
};

class IDirectSound : public DirectSoundObject {
 public:
  // Needs a window; DSSCL_NORMAL or DSSCL_PRIORITY.
  HRESULT SetCooperativeLevel(HWND window, uint32_t level);
  // The primary buffer (DSBCAPS_PRIMARYBUFFER, no size, no format; only after a
  // cooperative level of DSSCL_PRIORITY), or a secondary buffer of 1 to DSBSIZE_MAX
  // bytes of a PCM format, its memory cleared. The caller holds the one reference.
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer);

 private:
  friend HRESULT DirectSoundCreate(const void* device, IDirectSound** sound);
  IDirectSound() = default;

  std::atomic<uint32_t> level_{0};
};

// The default device (`device` null); the caller holds the one reference.
HRESULT DirectSoundCreate(const void* device, IDirectSound** sound);

// Injected failures, so that callers' error paths can be reached.
enum class DirectSoundCall : int {
  kDirectSoundCreate,
  kSetCooperativeLevel,
  kCreateSoundBuffer,
  kSetFormat,
  kLock,
  kUnlock,
  kCount,
};
// The next `times` calls of `call` answer DSERR_GENERIC without doing anything.
void FailDirectSoundCallForTesting(DirectSoundCall call, int times = 1);
void ResetDirectSoundFailuresForTesting();
