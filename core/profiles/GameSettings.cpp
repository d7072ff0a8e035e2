/*
 * Carries six settings to and from a property node and from one object to another. All three paths
 * use the virtual getters and setters, so an override in a subclass takes part in each. Write and
 * Read must keep the same names, or a saved setting is passed over on loading.
 */
#include "core/profiles/GameSettings.h"

const ClassRecord* GameSettings::StaticClassId() {
  // The list is empty because GameSettings has no base class; the defining macro needs at least
  // one.
  static const ClassRecord* const bases[] = {nullptr};
  static const ClassRecord record{"GameSettings", bases};
  return &record;
}

GameSettings::~GameSettings() = default;

void GameSettings::Write(PropertyNode* node) const {
  node->AddBoolean("fullscreen", GetFullscreen());
  node->AddBoolean("fullscreenwarning", GetFullscreenWarning());
  node->AddBoolean("usehardware", GetUseHardware());
  node->AddBoolean("usehints", GetUseHints());
  node->Add(new PropertyValue("soundvolume", GetSoundVolume()));
  node->Add(new PropertyValue("musicvolume", GetMusicVolume()));
}

void GameSettings::Read(PropertyNode* node) {
  // Each use follows a HasChild test for the same name. A switch reading 2 or -1 turns on.
  auto number = [node](const char* name) { return node->GetValue(name)->ToInt(); };
  if (node->HasChild("fullscreen")) SetFullscreen(number("fullscreen") != 0);
  if (node->HasChild("fullscreenwarning")) SetFullscreenWarning(number("fullscreenwarning") != 0);
  if (node->HasChild("usehardware")) SetUseHardware(number("usehardware") != 0);
  if (node->HasChild("usehints")) SetUseHints(number("usehints") != 0);
  if (node->HasChild("soundvolume")) SetSoundVolume(number("soundvolume"));
  if (node->HasChild("musicvolume")) SetMusicVolume(number("musicvolume"));
}

void GameSettings::CopyFrom(const GameSettings& other) {
  SetFullscreen(other.GetFullscreen());
  SetFullscreenWarning(other.GetFullscreenWarning());
  SetUseHardware(other.GetUseHardware());
  SetUseHints(other.GetUseHints());
  SetSoundVolume(other.GetSoundVolume());
  SetMusicVolume(other.GetMusicVolume());
}
