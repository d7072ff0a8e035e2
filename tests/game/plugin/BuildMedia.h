#pragma once
// What the game libraries of the host's headless tests share: the game's own constants,
// definitions and media.dat from the build folder, loaded before the first frame, or
// resources a definitions file names from the build's media.dat; a plain colour under
// everything, and the release of it all.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/object/Ref.h"
#include "core/storage/PropertyFile.h"

class GameNode;

// Reads the constant files, makes the dialog store and loads the resource sections
// named; false when the resources did not load in time.
bool LoadBuildMedia(Ref<PropertyFile>* constants, std::initializer_list<const char*> sections);
// Starts the sound device and loads the resource sections named from the build's
// media.dat, as the definitions file on disk defines them; false when they did not load
// in time. The archive must be open.
bool LoadArchiveResources(const std::string& definitions,
                          std::initializer_list<const char*> sections);
// The screen is drawn over the last frame, so something opaque must lie under the
// translucent pictures: a plain picture of the colour, as the root's child.
void AddPlainBackground(GameNode* root, int32_t width, int32_t height, uint32_t colour);
// The night blue behind the game screen.
void AddNightBackground(GameNode* root, int32_t width, int32_t height);
// The end of a run, after the library's own views have gone: the scene manager, the
// game, the player store, the window, the resources, the sound, the shared generator and
// the constants (constants may be nullptr), whichever the library made.
void ReleaseBuildMedia(Ref<PropertyFile>* constants);
