#pragma once
// Plays a sound once, at full volume and centred, and by default lasts as long as the
// sound. With no sample of its own it starts the sound node it is attached to instead.
// Without any sound (none loaded, or no sound card) it finishes at once, so a chain that
// waits for it never stalls.

#include <cstdint>
#include <string>

#include "core/object/Ref.h"
#include "core/scene/Modifier.h"

class SoundSample;

class ModifierSound : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Fetches the sample of the section now; none when it is absent or did not load.
  ModifierSound(const std::string& sound, const std::string& section, bool noWait);
  ~ModifierSound() override;

  void Update(int32_t elapsed) override;

  SoundSample* GetSound() const { return sound_.get(); }
  int32_t GetRemaining() const { return remaining_; }

 private:
  // Plays the sample or the target sound node; false when there is nothing to play.
  bool Start();

  Ref<SoundSample> sound_;
  bool started_ = false;
  bool noWait_;
  int32_t remaining_ = 0;
};
