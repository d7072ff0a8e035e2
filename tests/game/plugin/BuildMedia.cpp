/*
 * Brings up the shared objects a test library runs on and takes them down again. LoadBuildMedia
 * puts the constants in place first, then opens the archive and has the resource manager load the
 * sections asked for. LoadArchiveResources is the shorter way for a library that has opened the
 * archive itself, and adds the sound device. The functions meet only through the singletons and
 * the caller's constants, so ReleaseBuildMedia can follow either loader.
 */
#include "tests/game/plugin/BuildMedia.h"

#include <string>

#include "core/crypto/Random.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/MediaArchive.h"
#include "platform/GameWindow.h"
#include "platform/graphics/Surface32.h"
#include "platform/sound/SoundDevice.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/TuningConstants.h"
#include "ui/DialogStore.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"
#include "ui/Sprite.h"

namespace {

constexpr uint32_t kResourceWaitMs = 20000;
constexpr uint32_t kArchiveResourceWaitMs = 10000;
constexpr uint32_t kNight = 0xFF1B2B57u;
const std::string kBuild = ORBQUIZ_BINARY_DIR;

}  // namespace

bool LoadBuildMedia(Ref<PropertyFile>* constants, std::initializer_list<const char*> sections) {
  GlobalVariables::Create();
  *constants = new PropertyFile(kBuild + "/media/properties/default.xml");
  // These join default.xml ahead of LoadAll, and the storage mode is set in between, so the files
  // are read from the disk and not from the archive, which is not open yet.
  for (const char* file : {"dynamic", "text", "names"})
    (*constants)->AddFile(kBuild + "/media/properties/" + file + ".xml");
  (*constants)->SetStorageMode(kStoragePlainDisk);
  (*constants)->LoadAll();
  ObjectFactory::Instance()->CreateObjectsFromNode(constants->get());
  LoadTuningConstants();
  MediaArchive::Create(kBuild + "/media.dat", kStoragePlainArchive);
  DialogStore::Create(DialogStore::kDefinitionFile);
  ResourceManager* manager = ResourceManager::Create();
  if (manager == nullptr) return false;
  manager->AddDefinitionFile(ResourceManager::kDefinitionFile);
  manager->ReadSections();
  manager->Activate();
  for (const char* section : sections) manager->LoadSection(section);
  // One wait covers the sections requested above together, so they share the 20,000 ms.
  return manager->WaitForRequested(kResourceWaitMs);
}

bool LoadArchiveResources(const std::string& definitions,
                          std::initializer_list<const char*> sections) {
  Ref<PropertyFile> file(new PropertyFile());
  file->SetStorageMode(kStoragePlainDisk);
  // Definitions that cannot be read end the call here, before a sound device or resource manager
  // is made.
  if (!file->Load(definitions)) return false;
  SoundDevice::Create(44100, 32);
  ResourceManager* manager = ResourceManager::Create();
  if (manager == nullptr) return false;
  manager->ReadDefinition(file.get());
  manager->Activate();
  for (const char* section : sections) manager->LoadSection(section);
  return manager->WaitForRequested(kArchiveResourceWaitMs);
}

void AddNightBackground(GameNode* root, int32_t width, int32_t height) {
  AddPlainBackground(root, width, height, kNight);
}

void AddPlainBackground(GameNode* root, int32_t width, int32_t height, uint32_t colour) {
  Ref<Surface32> picture(CreateSurface32(width, height));
  picture->SetUsesAlpha(false);
  auto* pixels = static_cast<uint32_t*>(picture->GetPixels());
  // PixelIndex turns x and y into a place in the buffer, so the fill does not assume that rows lie
  // exactly width pixels apart.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) pixels[picture->PixelIndex(x, y)] = colour;
  root->AddChild(new Sprite(0, 0, picture.get()));
}

void ReleaseBuildMedia(Ref<PropertyFile>* constants) {
  // The current scene is hidden while the game, the event bus, the stores and the resources still
  // exist. The null checks let this run after an Init that stopped before making a scene manager
  // or a window.
  if (SceneManager* manager = SceneManager::Instance()) {
    if (Scene* scene = manager->GetCurrentScene()) scene->OnHide();
  }
  SceneManager::ReleaseInstance();
  GameController::ReleaseInstance();
  GameEventBus::ReleaseInstance();
  PlayerStore::ReleaseInstance();
  DialogStore::ReleaseInstance();
  if (GameWindow* window = TheGameWindow()) window->Shutdown();
  ReleaseGameWindow();
  ResourceManager::Shutdown();
  SoundDevice::ReleaseInstance();
  MediaArchive::ReleaseInstance();
  Random::ReleaseGlobal();
  // Clears the caller's own reference, which is why the Ref comes in by pointer.
  if (constants != nullptr) *constants = nullptr;
  GlobalVariables::ReleaseInstance();
  ObjectFactory::ReleaseInstance();
}
