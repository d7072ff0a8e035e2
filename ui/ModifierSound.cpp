#include "ui/ModifierSound.h"

#include <algorithm>
#include <limits>

#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"
#include "platform/sound/SoundNode.h"
#include "platform/sound/SoundSample.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierSound, Modifier)

namespace {

SoundSample* FetchLoadedSample(const std::string& section, const std::string& sound) {
  MutexLock lock(ResourceManager::QueueMutex());
  auto* sample = ObjectCast<SoundSample>(ResourceManager::GetResource(section, sound));
  return sample != nullptr && sample->IsLoaded() ? sample : nullptr;
}

// Lengths beyond the int32 range wait as long as it allows, never a negative time.
int32_t WaitFor(uint32_t lengthMs) {
  return static_cast<int32_t>(std::min<uint32_t>(lengthMs, std::numeric_limits<int32_t>::max()));
}

}  // namespace

ModifierSound::ModifierSound(const std::string& sound, const std::string& section, bool noWait)
    : sound_(FetchLoadedSample(section, sound)), noWait_(noWait) {}

ModifierSound::~ModifierSound() = default;

bool ModifierSound::Start() {
  if (sound_) {
    sound_->Play(255, 128, false);
    remaining_ = WaitFor(sound_->GetLengthMs());
    return true;
  }
  SoundNode* node = ObjectCast<SoundNode>(GetTarget());
  if (node == nullptr) return false;
  node->Play(false, false, node->GetVolume(), node->GetPanning());
  remaining_ = WaitFor(SampleLengthMs(*node));
  return true;
}

void ModifierSound::Update(int32_t elapsed) {
  if (IsFinished()) return;
  if (!started_) {
    started_ = true;
    if (!Start() || noWait_) {
      Finish();
      return;
    }
  }
  remaining_ -= elapsed;
  if (remaining_ <= 0) Finish();
}
