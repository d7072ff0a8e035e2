#pragma once
// The settings the game creates and hands to the settings store; it starts with the
// game's defaults: windowed, full-screen warning, hardware and hints on, sound volume
// 255 and music volume 50.

#include "core/profiles/GameSettings.h"

class GameOptions : public GameSettings {
  ORBQUIZ_CLASS_RECORD()
 public:
  GameOptions() = default;
  ~GameOptions() override;
};
