#pragma once
// A sound effect placed in a scene: its sample by resource section and name, and the
// rules of its plays: how many may overlap, how soon it may start again, whether a
// start always restarts it, and whether its pan follows its place on the screen.

#include <cstdint>
#include <string>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"
#include "platform/sound/SoundSample.h"

class SoundNode : public GameNode {
  ORBQUIZ_CLASS_RECORD()
 public:
  // The GameNode keys, then "sound", "section", "looped", "volume", "panning",
  // "screenpospanning", "panminx", "panmaxx", "panminvalue", "panmaxvalue",
  // "forcedrestart", "forcedstop", "maxusers" and "minstartinterval".
  explicit SoundNode(PropertyNode* node);
  // Stops the node's channel.
  ~SoundNode() override;
  static Object* Create(PropertyNode* node) { return new SoundNode(node); }

  // Counts one more play and starts the sample unless the limits hold it back; the
  // node's channel (the new one, or the earlier one), -1 when nothing plays.
  int32_t Play(bool restart, bool loop, int32_t volume, int32_t pan);
  // Ends one play (all with `force`); true when the last one ended and its channel
  // stopped.
  bool Stop(bool force);
  // Ends a play whose time is up, and pans by the screen position when asked to.
  void Update(int32_t elapsed) override;
  // The absolute x across the sound window's width, 0..255; the node's own pan without
  // a window width.
  uint8_t ScreenPan() const;
  void SetPan(int32_t pan);

  // The sample, fetched again while its section had not loaded yet; null without one.
  SoundSample* GetSample();
  int32_t GetChannel() const { return channel_; }
  int32_t GetUsers() const { return users_; }
  uint8_t GetVolume() const { return volume_; }
  uint8_t GetPanning() const { return panning_; }
  bool IsLooped() const { return looped_; }

 private:
  Ref<SoundSample> sample_;
  std::string soundName_;
  std::string sectionName_;
  int32_t channel_ = -1;
  bool looped_ = false;
  int32_t users_ = 0;
  uint8_t volume_ = 255;
  uint8_t panning_ = 128;
  bool screenPositionPanning_ = false;
  int32_t panMinX_ = -1;
  int32_t panMaxX_ = -1;
  int32_t panMinValue_ = 0;
  int32_t panMaxValue_ = 255;
  bool forcedRestart_ = false;
  bool forcedStop_ = false;
  int32_t maxUsers_ = 1;
  int32_t remaining_ = 0;
  int32_t minStartInterval_ = 200;
};

// The length in milliseconds of the node's sample; 0 without one.
uint32_t SampleLengthMs(SoundNode& node);
