/*
 * Plays a sample for a scene node and counts the plays that overlap on it. The constructor reads
 * the settings and looks the sample up under the resource queue's mutex, and Play either starts
 * the sample or only counts one more user. Update runs the remaining time down and ends plays
 * through Stop, which silences the channel once the count reaches zero. Play, Stop, Update and
 * SetPan do nothing while sound is unavailable, so the count stands still then too.
 */
#include "platform/sound/SoundNode.h"

#include <algorithm>
#include <cmath>

#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"
#include "os/fmod/Fmod.h"
#include "platform/sound/SoundDevice.h"
#include "platform/sound/SoundWindow.h"

ORBQUIZ_DEFINE_CLASS_RECORD(SoundNode, GameNode)

namespace {

// The key's value when the node has it as a value.
PropertyValue* ValueOf(PropertyNode* node, const char* key) {
  PropertyAbstract* child = node->FindChild(key);
  return child != nullptr ? child->AsValue() : nullptr;
}

// A missing key leaves the field at its default from the class, as in the two readers below.
void ReadInt(PropertyNode* node, const char* key, int32_t& field) {
  if (PropertyValue* value = ValueOf(node, key)) field = value->ToInt();
}

void ReadBool(PropertyNode* node, const char* key, bool& field) {
  if (PropertyValue* value = ValueOf(node, key)) field = value->ToBool();
}

// Kept in 8 bits, as the files have always been read.
void ReadByte(PropertyNode* node, const char* key, uint8_t& field) {
  if (PropertyValue* value = ValueOf(node, key)) field = static_cast<uint8_t>(value->ToInt());
}

SoundSample* FetchSample(const std::string& section, const std::string& sound) {
  MutexLock lock(ResourceManager::QueueMutex());
  return ObjectCast<SoundSample>(ResourceManager::GetResource(section, sound));
}

}  // namespace

SoundNode::SoundNode(PropertyNode* node) : GameNode(node) {
  if (node == nullptr) return;
  PropertyValue* sound = ValueOf(node, "sound");
  PropertyValue* section = ValueOf(node, "section");
  // Both names are needed. With one missing the names stay empty, and GetSample then has nothing
  // to fetch later.
  if (sound != nullptr && section != nullptr) {
    soundName_ = sound->ToString();
    sectionName_ = section->ToString();
    sample_ = FetchSample(sectionName_, soundName_);
  }
  ReadBool(node, "looped", looped_);
  ReadByte(node, "volume", volume_);
  ReadByte(node, "panning", panning_);
  ReadBool(node, "screenpospanning", screenPositionPanning_);
  ReadInt(node, "panminx", panMinX_);
  ReadInt(node, "panmaxx", panMaxX_);
  ReadInt(node, "panminvalue", panMinValue_);
  ReadInt(node, "panmaxvalue", panMaxValue_);
  ReadBool(node, "forcedrestart", forcedRestart_);
  ReadBool(node, "forcedstop", forcedStop_);
  ReadInt(node, "maxusers", maxUsers_);
  ReadInt(node, "minstartinterval", minStartInterval_);
}

SoundNode::~SoundNode() {
  if (SoundAvailable.load()) FSOUND_StopSound(channel_);
  ClearModifiers();
}

SoundSample* SoundNode::GetSample() {
  // A node built before its section loaded finds its sample once the section has.
  if (!sample_ && !soundName_.empty()) sample_ = FetchSample(sectionName_, soundName_);
  return sample_.get();
}

uint32_t SampleLengthMs(SoundNode& node) {
  SoundSample* sample = node.GetSample();
  return sample != nullptr ? sample->GetLengthMs() : 0;
}

int32_t SoundNode::Play(bool restart, bool loop, int32_t volume, int32_t pan) {
  if (!SoundAvailable.load()) return -1;
  restart = restart || forcedRestart_;
  loop = loop || looped_;
  bool start = true;
  // The limits count only once maxUsers_ plays are running and no restart is asked for. A loop is
  // then not started again, and a one-shot must have run for minStartInterval_: with a 1000 ms
  // sample and an interval of 200, 900 ms left means 100 ms played and no start, 700 ms left means
  // 300 and a new start.
  if (!restart && users_ >= maxUsers_) {
    const uint32_t sinceStart = SampleLengthMs(*this) - static_cast<uint32_t>(remaining_);
    start = !loop && sinceStart >= static_cast<uint32_t>(minStartInterval_);
  }
  if (start) {
    SoundSample* sample = GetSample();
    // Only the newest channel is kept, so Stop and SetPan act on that one.
    channel_ = sample != nullptr ? sample->Play(volume, pan, loop) : -1;
    // Stored for Update, which does not time out loops; it also makes later plays of this node
    // loop.
    looped_ = loop;
    remaining_ = static_cast<int32_t>(SampleLengthMs(*this));
  }
  // A play that was held back is counted as well, so it needs its own Stop.
  ++users_;
  return channel_;
}

bool SoundNode::Stop(bool force) {
  if (!SoundAvailable.load()) return false;
  force = force || forcedStop_;
  if (users_ > 0) {
    users_ = force ? 0 : users_ - 1;
  } else {
    // With no users left, only a forced stop still goes on to the channel.
    if (!force) return false;
    users_ = 0;
  }
  if (users_ != 0) return false;
  const bool stopped = FSOUND_StopSound(channel_);
  channel_ = -1;
  return stopped;
}

void SoundNode::Update(int32_t elapsed) {
  if (!SoundAvailable.load()) return;
  remaining_ -= elapsed;
  // Ends one play per Update. The time left stays at or below zero, so three counted plays are
  // gone after three updates, and the last one stops the channel.
  if (remaining_ <= 0 && users_ > 0 && !looped_) Stop(false);
  if (screenPositionPanning_) SetPan(ScreenPan());
}

// In a window 800 wide, x = 200 gives 63.75 and so 64, while x = 900 gives about 287 and is
// limited to 255.
uint8_t SoundNode::ScreenPan() const {
  SoundWindow* window = GetSoundWindow();
  const int32_t width = window != nullptr ? window->GetWidth() : 0;
  if (width <= 0) return panning_;
  // Off-screen nodes pan to the side they are off, never round to the other one.
  const double pan = std::round(static_cast<double>(GetAbsoluteX()) / width * 255.0);
  return static_cast<uint8_t>(std::clamp(pan, 0.0, 255.0));
}

void SoundNode::SetPan(int32_t pan) {
  if (!SoundAvailable.load()) return;
  // The upper limit is applied last, so it wins if the two limits cross. With limits 40 and 200, a
  // pan of 250 becomes 200.
  const int32_t v = std::min(std::max(panMinValue_, pan), panMaxValue_);
  panning_ = static_cast<uint8_t>(v);
  FSOUND_SetPan(channel_, v);
}
