/*
 * Uses one sound device from three threads at once: the test's own thread toggles the mute, a
 * loader makes, plays and drops samples, and a game thread plays a shared sample and updates the
 * device. The checks at the end are few; the run mainly has to finish without a crash or a
 * deadlock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "os/fmod/Fmod.h"
#include "platform/sound/SoundSample.h"
#include "tests/platform/sound/SoundFixture.h"

namespace {

class SoundDeviceThreadedTest : public SoundDeviceFixture {};

}  // namespace

// The host mutes and unmutes while the game plays and updates and the loader loads and
// drops samples, as the full-screen handler does while the game runs.
TEST_F(SoundDeviceThreadedTest, MutingFromTheHostWhileTheGameAndTheLoaderPlayAndLoad) {
  ASSERT_TRUE(SoundAvailable.load());
  WriteToneWav(dir_.File("tone.wav"), 4410);
  // Loaded before the threads start, so the game thread finds it ready.
  Ref<SoundSample> played(new SoundSample());
  ASSERT_EQ(played->Load(dir_.File("tone.wav"), kStoragePlainDisk, kSoundSampleFlags), 0);
  std::atomic<bool> running{true};
  std::atomic<int> plays{0};
  std::thread loader([&] {
    while (running) {
      Ref<SoundSample> sample(new SoundSample());
      sample->Load(dir_.File("tone.wav"), kStoragePlainDisk, kSoundSampleFlags);
      sample->Play(100, 30, false);
    }
  });
  std::thread game([&] {
    for (int frame = 0; running; ++frame) {
      const int channel = played->Play(frame % 256, (frame * 7) % 256, frame % 5 == 0);
      // Every third play is cut short, so channels are freed while the loader asks for them.
      if (frame % 3 == 0) FSOUND_StopSound(channel);
      device_->Update(16);
      played->GetLengthMs();
      ++plays;
    }
  });
  for (int i = 0; i < 200; ++i) {
    device_->SetMuted(i % 2 == 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Must precede the joins, as both loops run until they see it.
  running = false;
  loader.join();
  game.join();
  device_->SetMuted(false);
  EXPECT_EQ(FSOUND_GetSFXMasterVolume(), 128);
  EXPECT_GT(plays.load(), 0);
}
