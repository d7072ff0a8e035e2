/*
 * Keeps sound buffers as plain byte vectors behind a COM-style interface and plays nothing. A
 * caller creates the device, sets its cooperative level, then asks it for buffers; the level is
 * stored in the device and decides whether a primary buffer may be made. A primary buffer carries
 * only a format, while a secondary one carries bytes that are reached between Lock and Unlock. The
 * device and buffer operations other than GetFormat and the reference counting first consult a
 * shared table of injected failures, so a test can force an error at a chosen step.
 */
#include "os/dsound/DirectSound.h"

#include <new>

namespace {

// One counter per call kind, indexed by the enum value. Static storage starts at zero, so nothing
// fails until a test arms a counter.
std::atomic<int> g_failures[static_cast<int>(DirectSoundCall::kCount)];

// True (and one injected failure used up) when `call` is to fail.
bool Fails(DirectSoundCall call) {
  std::atomic<int>& pending = g_failures[static_cast<int>(call)];
  // The second test settles races: if two threads both load 1, one fetch_sub returns 1 and fails
  // its call, the other returns 0 and goes on. The counter may then rest at -1, which the first
  // test reads as nothing pending.
  return pending.load() > 0 && pending.fetch_sub(1) > 0;
}

bool IsPcm16(const WAVEFORMATEX& format) {
  return format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16 &&
         (format.nChannels == 1 || format.nChannels == 2) && format.nSamplesPerSec >= 4000 &&
         format.nSamplesPerSec <= 192000 && format.nBlockAlign == format.nChannels * 2;
}

bool IsPcm(const WAVEFORMATEX& format) {
  // Looser than IsPcm16, for secondary buffers: 8-bit sound and any nonzero rate pass. The block
  // size must agree with the other fields, so 16-bit stereo needs 2 * 16 / 8 = 4.
  return format.wFormatTag == WAVE_FORMAT_PCM && format.nChannels > 0 &&
         (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec > 0 &&
         format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
}

}  // namespace

void FailDirectSoundCallForTesting(DirectSoundCall call, int times) {
  g_failures[static_cast<int>(call)].store(times > 0 ? times : 0);
}

void ResetDirectSoundFailuresForTesting() {
  for (auto& pending : g_failures) pending.store(0);
}

uint32_t DirectSoundObject::AddRef() { return ++count_; }

uint32_t DirectSoundObject::Release() {
  // The decrement's own result is used, not a second read of the counter, so just one thread can
  // see 0 and delete the object.
  const uint32_t left = --count_;
  if (left == 0) delete this;
  return left;
}

IDirectSoundBuffer::IDirectSoundBuffer(bool primary, const WAVEFORMATEX& format, uint32_t bytes)
    : primary_(primary), format_(format), memory_(bytes, 0) {}

HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (Fails(DirectSoundCall::kSetFormat)) return DSERR_GENERIC;
  if (!primary_) return DSERR_INVALIDPARAM;
  if (format == nullptr || !IsPcm16(*format)) return DSERR_INVALIDPARAM;
  format_ = *format;
  // The caller's byte rate is not relied on but worked out again: 16-bit stereo at 44100 Hz gives
  // 4 * 44100 = 176400.
  format_.nAvgBytesPerSec = format_.nBlockAlign * format_.nSamplesPerSec;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFormat(WAVEFORMATEX* format) {
  if (format == nullptr) return DSERR_INVALIDPARAM;
  *format = format_;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** audio,
                                 uint32_t* audioBytes) {
  if (Fails(DirectSoundCall::kLock)) return DSERR_GENERIC;
  if (primary_ || audio == nullptr || audioBytes == nullptr) return DSERR_INVALIDPARAM;
  if (locked_) return DSERR_ALREADYLOCKED;
  const uint32_t size = static_cast<uint32_t>(memory_.size());
  if (bytes == 0) bytes = size - offset;
  // Testing the offset first keeps the subtraction from wrapping. With 100 bytes and offset 60, a
  // request for 40 passes and one for 41 is refused.
  if (offset > size || bytes > size - offset) return DSERR_INVALIDPARAM;
  locked_ = true;
  *audio = memory_.data() + offset;
  *audioBytes = bytes;
  return DS_OK;
}

HRESULT IDirectSoundBuffer::Unlock(void* audio, uint32_t) {
  if (Fails(DirectSoundCall::kUnlock)) return DSERR_GENERIC;
  if (!locked_) return DSERR_NOTLOCKED;
  const auto* bytes = static_cast<const uint8_t*>(audio);
  // The end pointer is accepted because a lock at offset == size hands it out. A refused pointer
  // leaves the buffer locked.
  if (bytes < memory_.data() || bytes > memory_.data() + memory_.size()) {
    return DSERR_INVALIDPARAM;
  }
  locked_ = false;
  return DS_OK;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND window, uint32_t level) {
  if (Fails(DirectSoundCall::kSetCooperativeLevel)) return DSERR_GENERIC;
  if (window == nullptr || (level != DSSCL_NORMAL && level != DSSCL_PRIORITY)) {
    return DSERR_INVALIDPARAM;
  }
  level_.store(level);
  return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* description,
                                        IDirectSoundBuffer** buffer) {
  // Checked before the injected failure, so a null output pointer does not use one up.
  if (buffer == nullptr) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  if (Fails(DirectSoundCall::kCreateSoundBuffer)) return DSERR_GENERIC;
  if (description == nullptr) return DSERR_INVALIDPARAM;
  if ((description->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
    if (description->dwBufferBytes != 0 || description->lpwfxFormat != nullptr) {
      return DSERR_INVALIDPARAM;
    }
    // The level starts at 0, so asking for the primary buffer before SetCooperativeLevel also ends
    // here.
    if (level_.load() != DSSCL_PRIORITY) return DSERR_UNSUPPORTED;
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 8;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    *buffer = new IDirectSoundBuffer(true, format, 0);
    return DS_OK;
  }
  const WAVEFORMATEX* format = description->lpwfxFormat;
  if (format == nullptr || !IsPcm(*format) || description->dwBufferBytes == 0 ||
      description->dwBufferBytes > DSBSIZE_MAX) {
    return DSERR_INVALIDPARAM;
  }
  try {
    *buffer = new IDirectSoundBuffer(false, *format, description->dwBufferBytes);
  } catch (const std::bad_alloc&) {
    // The vector's allocation can throw for a large request; it is turned into a result code, and
    // the output pointer is still null.
    return DSERR_OUTOFMEMORY;
  }
  return DS_OK;
}

HRESULT DirectSoundCreate(const void* device, IDirectSound** sound) {
  if (sound == nullptr) return DSERR_INVALIDPARAM;
  *sound = nullptr;
  if (Fails(DirectSoundCall::kDirectSoundCreate)) return DSERR_GENERIC;
  if (device != nullptr) return DSERR_INVALIDPARAM;
  *sound = new IDirectSound();
  return DS_OK;
}
