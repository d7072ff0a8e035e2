#pragma once
// What the game libraries of the board views' headless tests share: the game's own
// constants, definitions and media.dat from the build folder, loaded before the first
// frame, the house's night blue under everything, and the release of it all.

#include <cstdint>
#include <initializer_list>

#include "core/object/Ref.h"
#include "core/storage/PropertyFile.h"

class GameNode;

// Reads the constant files, makes the dialog store and loads the resource sections
// named; false when the resources did not load in time.
bool LoadBuildMedia(Ref<PropertyFile>* constants, std::initializer_list<const char*> sections);
// The screen is drawn over the last frame, so something opaque must lie under the
// translucent pictures: the night blue behind the game screen, as the root's child.
void AddNightBackground(GameNode* root, int32_t width, int32_t height);
// The end of a run, after the library's own views have gone: the scene manager, the
// game, the window, the resources and the constants.
void ReleaseBuildMedia(Ref<PropertyFile>* constants);
