#pragma once
// The sound library's calls that the game makes: set-up, samples, channels and the
// stream calls. Samples are decoded into memory and mixed in software onto SDL's audio
// device. Every call may come from any thread; the mixer runs on SDL's audio thread.
//
// Channel handles carry a reuse count besides the channel's number, so a handle kept
// after its sound ended never reaches a later sound that took the same channel: calls
// with such a handle, or with -1, do nothing and answer false.

#include <cstdint>

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;

// Channel request: any free channel. Also the answer when nothing plays.
constexpr int FSOUND_FREE = -1;

constexpr int FSOUND_OUTPUT_NOSOUND = 0;
constexpr int FSOUND_OUTPUT_WINMM = 1;
constexpr int FSOUND_OUTPUT_DSOUND = 2;

constexpr int FSOUND_MIXER_QUALITY_AUTODETECT = 4;
constexpr uint32_t FSOUND_INIT_GLOBALFOCUS = 0x2;

// Sample modes.
constexpr uint32_t FSOUND_LOOP_OFF = 0x1;
constexpr uint32_t FSOUND_LOOP_NORMAL = 0x2;
constexpr uint32_t FSOUND_16BITS = 0x10;
constexpr uint32_t FSOUND_MONO = 0x20;
constexpr uint32_t FSOUND_SIGNED = 0x100;
constexpr uint32_t FSOUND_LOADMEMORY = 0x8000;

// 3.75.
float FSOUND_GetVersion();
// Accepted and ignored: the output follows SDL's own device choice.
bool FSOUND_SetHWND(void* window);
bool FSOUND_SetMixer(int mixer);
// Only before FSOUND_Init. Every output other than FSOUND_OUTPUT_NOSOUND means SDL's
// default device; with FSOUND_OUTPUT_NOSOUND there are no drivers.
bool FSOUND_SetOutput(int output);
// 1 when SDL has an audio driver that can play (its device list may be unknown), else 0.
int FSOUND_GetNumDrivers();
int FSOUND_GetDriver();
bool FSOUND_GetDriverCaps(int driver, uint32_t* caps);
// Opens the audio device for `mixRate` Hz, 16-bit stereo, with `channels` channels
// (1 to 4095). False, with nothing open, when no device opens.
bool FSOUND_Init(int mixRate, int channels, uint32_t flags);
// Stops everything, frees every sample and closes the device.
void FSOUND_Close();
// The mix rate of FSOUND_Init; 0 while closed.
int FSOUND_GetOutputRate();
// 0.0 mixes every channel to the middle, 1.0 gives pans their full width.
void FSOUND_SetPanSeperation(float separation);
// 0 to 255; scales every channel except those set with FSOUND_SetVolumeAbsolute.
void FSOUND_SetSFXMasterVolume(int volume);
int FSOUND_GetSFXMasterVolume();

// A sample from a RIFF WAV (PCM, 8 or 16 bits, mono or stereo) or an Ogg Vorbis file:
// by file name, or with FSOUND_LOADMEMORY from `length` bytes at `nameOrData`, which
// are copied. Null when the data is damaged, cut short or of another kind, or while the
// device is closed. `index` must be FSOUND_FREE.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* nameOrData, uint32_t mode,
                                  uint32_t length);
// Stops the channels playing the sample, then frees it. Unknown handles are ignored.
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
// Length in frames at the sample's own rate; 0 for an unknown handle.
uint32_t FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample);
// The sample's own rate in Hz; false for an unknown handle.
bool FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency);
// FSOUND_LOOP_OFF or FSOUND_LOOP_NORMAL for the plays started after it.
bool FSOUND_Sample_SetMode(FSOUND_SAMPLE* sample, uint32_t mode);

// Plays at volume 255, pan 128; the channel handle, or -1 when no channel is free.
int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample);
int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, bool paused);
bool FSOUND_SetVolume(int channel, int volume);
// Ignores the effects master volume.
bool FSOUND_SetVolumeAbsolute(int channel, int volume);
bool FSOUND_SetPan(int channel, int pan);
bool FSOUND_SetPaused(int channel, bool paused);
bool FSOUND_StopSound(int channel);
// Whether the channel still plays its sound.
bool FSOUND_IsPlaying(int channel);
// The channel's volume and pan, 0 to 255; -1 for a channel that no longer plays.
int FSOUND_GetVolume(int channel);
int FSOUND_GetPan(int channel);

// No call of this library opens a stream, so every stream handle is unknown: the calls
// answer false or 0 and accept null.
bool FSOUND_Stream_SetPosition(FSOUND_STREAM* stream, uint32_t position);
int FSOUND_Stream_GetPosition(FSOUND_STREAM* stream);
bool FSOUND_Stream_Stop(FSOUND_STREAM* stream);
bool FSOUND_Stream_Close(FSOUND_STREAM* stream);
