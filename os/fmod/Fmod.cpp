/*
 * Puts a C-style sound interface on top of one process-wide mixer and one SDL audio device.
 * FSOUND_Init opens the device and creates the mixer; from then on SDL's audio thread pulls mixed
 * frames through the callback while the sample and channel calls change the same mixer under the
 * state lock. Those calls go through a helper that supplies a fallback answer when no mixer
 * exists. Output choice, master volume and pan separation live beside the mixer, so they can be
 * set before opening and outlast a close.
 */
#include "os/fmod/Fmod.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "os/fmod/FmodMixer.h"
#include "os/fmod/SampleData.h"

namespace {

constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;
constexpr uint16_t kDeviceFrames = 1024;

// One lock for the mixer and the settings, taken by every call and by the audio thread
// for each buffer it mixes. Opening and closing the device take `device` first, and
// never hold `state` while SDL waits for the audio thread.
struct FmodState {
  // Guards `id` and `output`, and keeps opening, closing and driver queries from overlapping.
  std::mutex device;
  // Guards `mixer`, `masterVolume` and `separation`. Where both locks are needed, `device` is
  // taken first; the reverse order could deadlock.
  std::mutex state;
  std::unique_ptr<FmodMixer> mixer;
  // 0 means closed, since SDL never gives that number to an opened device.
  SDL_AudioDeviceID id = 0;
  int output = FSOUND_OUTPUT_DSOUND;
  int masterVolume = 255;
  float separation = 1.0f;
};

FmodState& State() {
  // Built on first use, which C++ makes thread-safe, and shared by the callers and the audio
  // thread.
  static FmodState state;
  return state;
}

void AudioCallback(void*, Uint8* stream, int bytes) {
  FmodState& state = State();
  std::lock_guard<std::mutex> lock(state.state);
  // A frame is two 16-bit values, 4 bytes, so a 4096-byte buffer holds 1024 frames.
  const int frames = bytes / 4;
  auto* out = reinterpret_cast<int16_t*>(stream);
  if (state.mixer) {
    state.mixer->Mix(out, frames);
  } else {
    // SDL plays whatever the buffer holds, so it has to be filled even without a mixer.
    SDL_memset(stream, 0, static_cast<size_t>(bytes));
  }
}

// Runs `call` on the mixer under the lock; `otherwise` while the device is closed.
template <class Result, class Call>
Result WithMixer(Result otherwise, Call call) {
  FmodState& state = State();
  std::lock_guard<std::mutex> lock(state.state);
  // The call runs with the lock held, so it must not call another FSOUND function that takes the
  // lock: the mutex is not recursive.
  return state.mixer ? call(*state.mixer) : otherwise;
}

// The sample pointer is only a number in disguise. It is never dereferenced, so a stale or made-up
// one just fails the mixer's lookup.
uint64_t SampleId(FSOUND_SAMPLE* sample) { return reinterpret_cast<uintptr_t>(sample); }

// A file that can't be opened gives the same empty result as an empty file.
std::vector<uint8_t> ReadWholeFile(const char* name) {
  std::vector<uint8_t> bytes;
  FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return bytes;
  uint8_t chunk[1 << 16];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  std::fclose(file);
  return bytes;
}

}  // namespace

float FSOUND_GetVersion() { return 3.75f; }

bool FSOUND_SetHWND(void*) { return true; }

bool FSOUND_SetMixer(int) { return true; }

bool FSOUND_SetOutput(int output) {
  FmodState& state = State();
  std::lock_guard<std::mutex> device(state.device);
  // The output can't change under an open device; call FSOUND_Close first.
  if (state.id != 0) return false;
  state.output = output;
  return true;
}

int FSOUND_GetNumDrivers() {
  FmodState& state = State();
  std::lock_guard<std::mutex> device(state.device);
  if (state.output == FSOUND_OUTPUT_NOSOUND) return 0;
  // SDL may not know its devices before one opens; its default device then still may.
  if (state.id == 0) {
    // SDL counts subsystem starts, so each successful one here is paired with a quit and leaves
    // other users of SDL audio undisturbed.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    const int count = SDL_GetNumAudioDevices(0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL answers -1 when it can't list devices; that counts as one driver, and only a definite 0
    // means none.
    return count == 0 ? 0 : 1;
  }
  return 1;
}

int FSOUND_GetDriver() { return 0; }

bool FSOUND_GetDriverCaps(int driver, uint32_t* caps) {
  // Cleared even when the driver number is refused, so the caller never reads an unset value.
  if (caps != nullptr) *caps = 0;
  return driver == 0;
}

bool FSOUND_Init(int mixRate, int channels, uint32_t) {
  FmodState& state = State();
  std::lock_guard<std::mutex> device(state.device);
  // A second call without FSOUND_Close is refused and leaves the running device alone.
  if (state.id != 0 || state.output == FSOUND_OUTPUT_NOSOUND) return false;
  if (mixRate < kMinRate || mixRate > kMaxRate || channels < 1 ||
      channels > FmodMixer::kMaxChannels) {
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = mixRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kDeviceFrames;
  wanted.callback = AudioCallback;
  SDL_AudioSpec obtained{};
  // The final 0 allows no format changes: SDL converts if the hardware differs, so the callback
  // can count on 16-bit stereo at `mixRate`.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(state.state);
    // The device opens paused, so the mixer is in place with its stored settings before the
    // callback first needs it.
    state.mixer = std::make_unique<FmodMixer>(mixRate, channels);
    state.mixer->SetMasterVolume(state.masterVolume);
    state.mixer->SetPanSeparation(state.separation);
  }
  state.id = id;
  SDL_PauseAudioDevice(id, 0);
  return true;
}

void FSOUND_Close() {
  FmodState& state = State();
  std::lock_guard<std::mutex> device(state.device);
  if (state.id == 0) return;
  // Waits for the audio thread, which takes `state`: so not under that lock.
  SDL_CloseAudioDevice(state.id);
  state.id = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Declared outside the inner block so that the mixer and its samples are destroyed after `state`
  // is released, and other calls don't wait for the freeing.
  std::unique_ptr<FmodMixer> closed;
  {
    std::lock_guard<std::mutex> lock(state.state);
    closed = std::move(state.mixer);
  }
}

int FSOUND_GetOutputRate() {
  return WithMixer(0, [](FmodMixer& mixer) { return mixer.OutputRate(); });
}

void FSOUND_SetPanSeperation(float separation) {
  FmodState& state = State();
  std::lock_guard<std::mutex> lock(state.state);
  // Kept for the next FSOUND_Init as well as passed to a running mixer.
  state.separation = separation;
  if (state.mixer) state.mixer->SetPanSeparation(separation);
}

void FSOUND_SetSFXMasterVolume(int volume) {
  FmodState& state = State();
  std::lock_guard<std::mutex> lock(state.state);
  // Clamped before storing, so after setting 300 the getter reads back 255, even while closed.
  state.masterVolume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
  if (state.mixer) state.mixer->SetMasterVolume(state.masterVolume);
}

int FSOUND_GetSFXMasterVolume() {
  FmodState& state = State();
  std::lock_guard<std::mutex> lock(state.state);
  return state.masterVolume;
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* nameOrData, uint32_t mode,
                                  uint32_t length) {
  // An output rate of 0 means closed, which avoids decoding for nothing.
  if (index != FSOUND_FREE || nameOrData == nullptr || FSOUND_GetOutputRate() == 0) {
    return nullptr;
  }
  // Decoding is slow: it runs outside the lock, so playing goes on meanwhile.
  std::shared_ptr<const SampleData> data;
  if ((mode & FSOUND_LOADMEMORY) != 0) {
    data = DecodeSoundFile(reinterpret_cast<const uint8_t*>(nameOrData), length);
  } else {
    const std::vector<uint8_t> bytes = ReadWholeFile(nameOrData);
    data = DecodeSoundFile(bytes.data(), bytes.size());
  }
  if (!data) return nullptr;
  // The device may have closed during decoding; the fallback id 0 then becomes a null handle and
  // the decoded data is dropped.
  const uint64_t id =
      WithMixer(uint64_t{0}, [&](FmodMixer& mixer) { return mixer.AddSample(data); });
  return reinterpret_cast<FSOUND_SAMPLE*>(static_cast<uintptr_t>(id));
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
  WithMixer(0, [&](FmodMixer& mixer) {
    mixer.FreeSample(SampleId(sample));
    // The helper needs a result to return; this one is ignored.
    return 0;
  });
}

uint32_t FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) {
  return WithMixer(0u, [&](FmodMixer& mixer) {
    const SampleData* data = mixer.FindSample(SampleId(sample));
    return data == nullptr ? 0u : data->Frames();
  });
}

bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency) {
  return WithMixer(false, [&](FmodMixer& mixer) {
    const SampleData* data = mixer.FindSample(SampleId(sample));
    if (data == nullptr) return false;
    if (frequency != nullptr) *frequency = data->rate;
    return true;
  });
}

bool FSOUND_Sample_SetMode(FSOUND_SAMPLE* sample, uint32_t mode) {
  if ((mode & (FSOUND_LOOP_OFF | FSOUND_LOOP_NORMAL)) == 0) return false;
  return WithMixer(false, [&](FmodMixer& mixer) {
    // When both loop bits are set, looping wins; when neither is, the test above has already
    // refused the call.
    return mixer.SetLoopMode(SampleId(sample), (mode & FSOUND_LOOP_NORMAL) != 0);
  });
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample) {
  return FSOUND_PlaySoundEx(channel, sample, false);
}

int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, bool paused) {
  // Callers can't pick a channel: any number other than FSOUND_FREE is refused.
  if (channel != FSOUND_FREE) return -1;
  // The mixer skips paused channels, so a paused start leaves time to set volume and pan before
  // the first frame is heard.
  return WithMixer(-1, [&](FmodMixer& mixer) { return mixer.Play(SampleId(sample), paused); });
}

bool FSOUND_SetVolume(int channel, int volume) {
  // Also puts the channel back under the master volume if FSOUND_SetVolumeAbsolute had taken it
  // out.
  return WithMixer(false,
                   [&](FmodMixer& mixer) { return mixer.SetVolume(channel, volume, false); });
}

bool FSOUND_SetVolumeAbsolute(int channel, int volume) {
  return WithMixer(false, [&](FmodMixer& mixer) { return mixer.SetVolume(channel, volume, true); });
}

bool FSOUND_SetPan(int channel, int pan) {
  return WithMixer(false, [&](FmodMixer& mixer) { return mixer.SetPan(channel, pan); });
}

bool FSOUND_SetPaused(int channel, bool paused) {
  return WithMixer(false, [&](FmodMixer& mixer) { return mixer.SetPaused(channel, paused); });
}

bool FSOUND_StopSound(int channel) {
  return WithMixer(false, [&](FmodMixer& mixer) { return mixer.Stop(channel); });
}

bool FSOUND_IsPlaying(int channel) {
  return WithMixer(false, [&](FmodMixer& mixer) { return mixer.IsPlaying(channel); });
}

int FSOUND_GetVolume(int channel) {
  return WithMixer(-1, [&](FmodMixer& mixer) { return mixer.Volume(channel); });
}

int FSOUND_GetPan(int channel) {
  return WithMixer(-1, [&](FmodMixer& mixer) { return mixer.Pan(channel); });
}

bool FSOUND_Stream_SetPosition(FSOUND_STREAM*, uint32_t) { return false; }

int FSOUND_Stream_GetPosition(FSOUND_STREAM*) { return 0; }

bool FSOUND_Stream_Stop(FSOUND_STREAM*) { return false; }

bool FSOUND_Stream_Close(FSOUND_STREAM*) { return false; }
