#pragma once
// The music-stream resource: a player with the stream's names, levels and sync points.
// Streams and their sync-points files are plain files of the current folder.

#include <cstdint>
#include <string>

#include "core/object/Ref.h"
#include "core/resources/Resource.h"
#include "platform/sound/StreamPlayer.h"

class Stream : public Resource {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Reads "syncpointsfile", "volumemultiplier" (a float, 0 when it does not parse) and
  // "panning" (its low 8 bits) besides the Resource keys.
  explicit Stream(PropertyNode* node);
  ~Stream() override;
  static Object* Create(PropertyNode* node) { return new Stream(node); }

  std::string ToString() const override;
  // The player has no stream of the sound library; a file missing from the current
  // folder leaves it without names, and without an error.
  void Load() override;
  Object* Use() override { return player_.get(); }
  void Reset() override;

 private:
  Ref<StreamPlayer> player_;
  std::string syncPointsFile_;
  float volumeMultiplier_ = 1.0f;
  uint8_t panning_ = 128;
};
