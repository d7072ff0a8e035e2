#pragma once
// The player of a music stream: its levels, fades, names and sync points. The sound
// device drives its fades.

#include <cstdint>
#include <string>
#include <vector>

#include "core/object/Object.h"
#include "os/fmod/Fmod.h"

class StreamPlayer : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit StreamPlayer(FSOUND_STREAM* stream);
  // Closes the library's stream (null is accepted).
  ~StreamPlayer() override;

  // Reads the "SyncPoints" list of the sync-points file; always true.
  bool LoadSyncPoints();
  // From `from` to `to` over `ms` (at least 1) while sound is available.
  void StartFade(float from, float to, int32_t ms);

  FSOUND_STREAM* stream = nullptr;
  int32_t channel = 0;
  float volumeMultiplier = 1.0f;
  uint8_t volume = 128;
  uint8_t pan = 128;
  float fadeTarget = 1.0f;
  float fadeLevel = 1.0f;
  float fadeStep = 0.0f;
  int32_t savedPosition = 0;
  std::string streamFile;
  std::string syncPointsFile;
  std::vector<int32_t> syncPoints;
};
