/*
 * Stresses the FSOUND calls from several threads for about 300 ms. One atomic pointer carries the
 * current sample: the loader swaps in fresh ones and frees the old, while the game thread plays
 * whichever it last read and the host thread keeps changing the master volume. Initialisation
 * comes before the threads start, and they are joined before the library is closed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "os/fmod/Fmod.h"
#include "tests/support/SoundFixtures.h"

// The host thread mutes and unmutes, the game thread plays, pans and stops, the loader
// loads and frees samples, and SDL's audio thread mixes, all at once.
TEST(FmodThreadedTest, HostGameLoaderAndAudioThreadsShareTheLibrary) {
  // SDL reads the driver name when audio starts, so this must come before FSOUND_Init; the dummy
  // driver needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(FSOUND_Init(44100, 8, FSOUND_INIT_GLOBALFOCUS));
  const std::string wav = WavBytes(1, 44100, SineValues(2000, 1, 44100, 5000));
  std::atomic<FSOUND_SAMPLE*> shared{
      FSOUND_Sample_Load(FSOUND_FREE, wav.data(), FSOUND_LOADMEMORY, wav.size())};
  ASSERT_NE(shared.load(), nullptr);
  std::atomic<bool> running{true};
  std::atomic<int> plays{0};

  std::thread loader([&] {
    while (running) {
      FSOUND_SAMPLE* fresh =
          FSOUND_Sample_Load(FSOUND_FREE, wav.data(), FSOUND_LOADMEMORY, wav.size());
      // The exchange returns each old pointer exactly once, so no sample is freed twice.
      FSOUND_Sample_Free(shared.exchange(fresh));
    }
  });
  std::thread game([&] {
    while (running) {
      FSOUND_SAMPLE* sample = shared.load();
      FSOUND_Sample_SetMode(sample, plays % 2 == 0 ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
      const int channel = FSOUND_PlaySoundEx(FSOUND_FREE, sample, true);
      FSOUND_SetVolume(channel, 100);
      FSOUND_SetPan(channel, plays % 256);
      FSOUND_SetPaused(channel, false);
      if (plays % 3 == 0) FSOUND_StopSound(channel);
      FSOUND_Sample_GetLength(sample);
      ++plays;
    }
  });
  std::thread host([&] {
    // 37 and 256 share no factor, so the volume passes through all 256 levels before repeating: 0,
    // 37, ..., 222, then 259 % 256 = 3.
    for (int volume = 0; running; volume = (volume + 37) % 256) {
      FSOUND_SetSFXMasterVolume(volume);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  running = false;
  loader.join();
  game.join();
  host.join();
  // Without a single play the run would have proved nothing.
  EXPECT_GT(plays.load(), 0);
  FSOUND_Close();
  unsetenv("SDL_AUDIODRIVER");
}
