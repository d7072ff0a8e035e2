#pragma once
// The player's choices that the settings store keeps in the registry. Owned and deleted
// by the store, never shared, so it carries no reference count.

#include <cstdint>

#include "core/object/Object.h"
#include "core/properties/PropertyNode.h"

class GameSettings {
 public:
  static const ClassRecord* StaticClassId();
  virtual const ClassRecord* ClassId() const { return StaticClassId(); }

  GameSettings() = default;
  virtual ~GameSettings();

  // Adds "fullscreen", "fullscreenwarning", "usehardware" and "usehints" as "Boolean"
  // values, then "soundvolume" and "musicvolume" as "Integer" values.
  virtual void Write(PropertyNode* node) const;
  // Takes each of the six names the node holds by the number its text reads as; a switch
  // is on when that number is not 0. Names the node lacks leave their fields alone.
  virtual void Read(PropertyNode* node);
  virtual void CopyFrom(const GameSettings& other);

  virtual bool GetFullscreen() const { return fullscreen_; }
  virtual bool GetFullscreenWarning() const { return fullscreenWarning_; }
  virtual bool GetUseHardware() const { return useHardware_; }
  virtual bool GetUseHints() const { return useHints_; }
  virtual int32_t GetSoundVolume() const { return soundVolume_; }
  virtual int32_t GetMusicVolume() const { return musicVolume_; }

  virtual void SetFullscreen(bool value) { fullscreen_ = value; }
  virtual void SetFullscreenWarning(bool value) { fullscreenWarning_ = value; }
  virtual void SetUseHardware(bool value) { useHardware_ = value; }
  virtual void SetUseHints(bool value) { useHints_ = value; }
  virtual void SetSoundVolume(int32_t value) { soundVolume_ = value; }
  virtual void SetMusicVolume(int32_t value) { musicVolume_ = value; }

 private:
  // The values the game starts with before the registry is read.
  bool fullscreen_ = false;
  bool fullscreenWarning_ = true;
  bool useHardware_ = true;
  bool useHints_ = true;
  int32_t soundVolume_ = 255;
  int32_t musicVolume_ = 50;
};
