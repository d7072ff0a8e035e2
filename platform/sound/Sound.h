#pragma once
// The sound-effect resource: one sample, loaded on the loader thread. An Ogg Vorbis
// file on disk goes through the WAV cache when the resource manager's "oggtowav" is set.

#include <string>

#include "core/object/Ref.h"
#include "core/resources/Resource.h"
#include "platform/sound/SoundSample.h"

class Sound : public Resource {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Reads "volumemultiplier" (a float, 0 when it does not parse) besides the Resource
  // keys; without it the multiplier is 255, so every volume above 0 plays at full level.
  explicit Sound(PropertyNode* node);
  ~Sound() override;
  static Object* Create(PropertyNode* node) { return new Sound(node); }

  std::string ToString() const override;
  void Load() override;
  Object* Use() override { return sample_.get(); }
  void Reset() override;

  float GetVolumeMultiplier() const { return volumeMultiplier_; }
  // What the sample was loaded from: the cache file, or the source.
  const std::string& LoadedFrom() const { return loadedFrom_; }

 private:
  // The cache file to load from (decoded now when missing or older than the source), or
  // the source when the cache cannot be used.
  std::string PrepareCache(const std::string& source);

  Ref<SoundSample> sample_;
  float volumeMultiplier_ = 255.0f;
  std::string loadedFrom_;
};
