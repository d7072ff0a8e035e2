/*
 * Loads one sample, from the source file or from a WAV cache decoded from it. Load asks
 * PrepareCache which file to use; when a cache file then fails to load, the source is tried
 * instead, and the error flag is cleared if that works.
 */
#include "platform/sound/Sound.h"

#include "core/resources/ResourceManager.h"
#include "core/storage/FileNames.h"
#include "core/storage/Folders.h"
#include "os/kernel32/Files.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/WavCache.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Sound, Resource)

Sound::Sound(PropertyNode* node) : Resource(node) {
  if (node != nullptr && node->HasChild("volumemultiplier")) {
    volumeMultiplier_ = node->GetValue("volumemultiplier")->ToFloat();
  }
}

Sound::~Sound() = default;

std::string Sound::ToString() const {
  // The cast drops the fraction: a multiplier of 0.75 shows as 0.
  return Resource::ToString() + "Object: " + (sample_ ? "not 0" : "NULL") +
         "; Volume: " + std::to_string(static_cast<int>(volumeMultiplier_)) + "; ";
}

void Sound::Reset() {
  sample_ = nullptr;
  Resource::Reset();
}

std::string Sound::PrepareCache(const std::string& source) {
  const std::string cache = WavCacheName(source);
  // An empty file, or one made from an older source, is made again.
  if (GetFileLength(cache) == 0 || !WavCacheIsCurrent(cache, source)) DeleteFileA(cache.c_str());
  SoundDevice* device = SoundDevice::Instance();
  IDirectSound* directSound = device != nullptr ? device->GetDirectSound() : nullptr;
  // Reached with length 0 by a missing cache and by one just deleted above. Without sound or a
  // DirectSound object nothing is decoded, yet the cache name is still returned if no error is
  // set; Load falls back to the source when that file does not load.
  if (GetFileLength(cache) == 0 && SoundAvailable.load() && directSound != nullptr) {
    IDirectSoundBuffer* buffer = nullptr;
    uint32_t length = 0;
    if (!DecodeOggVorbis(directSound, source, &buffer, &length)) {
      SetError(true);
      return source;
    }
    if (!WriteWavCache(cache, source, buffer, length)) SetError(true);
    buffer->Release();
  }
  return HasError() ? source : cache;
}

void Sound::Load() {
  const std::string source = File();
  sample_ = new SoundSample();
  sample_->SetVolumeMultiplier(volumeMultiplier_);
  ResourceManager* manager = ResourceManager::Instance();
  const bool cached =
      manager != nullptr && manager->OggToWav() && GetExtensionLower(source) == "ogg";
  loadedFrom_ = cached ? PrepareCache(source) : source;
  // The cache file lies on plain disk, whatever storage mode the resource itself uses.
  const StorageMode mode = loadedFrom_ != source ? kStoragePlainDisk : GetStorageMode();
  if (sample_->Load(loadedFrom_, mode, kSoundSampleFlags) != 0) {
    SetError(true);
    if (loadedFrom_ != source && sample_->Load(source, kStoragePlainDisk, kSoundSampleFlags) == 0) {
      SetError(false);
      loadedFrom_ = source;
    }
  }
  MarkLoaded();
}
