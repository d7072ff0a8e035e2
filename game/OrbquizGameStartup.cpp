// The game's start-up: every service in its fixed order, on the host's thread, while
// the resource loader fills the first section from the moment the archive is open.

#include <cstdio>
#include <exception>

#include "core/CoreClasses.h"
#include "core/crypto/Random.h"
#include "core/profiles/GameOptions.h"
#include "core/profiles/PlayerStore.h"
#include "core/profiles/SettingsStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/Folders.h"
#include "core/storage/LogFile.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/PropertyFile.h"
#include "game/GameClasses.h"
#include "game/HostParameters.h"
#include "game/OrbquizGame.h"
#include "game/dialogs/HintManager.h"
#include "platform/FrameTimer.h"
#include "platform/InputSequence.h"
#include "platform/PlatformClasses.h"
#include "platform/PluginWindow.h"
#include "platform/sound/SoundDevice.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/QuestionDealer.h"
#include "rules/RulesClasses.h"
#include "rules/TuningConstants.h"
#include "ui/DialogStore.h"
#include "ui/SceneManager.h"
#include "ui/UiClasses.h"

const char* const OrbquizGame::kConstantFiles[4] = {
    "media/properties/default.xml", "media/properties/dynamic.xml", "media/properties/text.xml",
    "media/properties/names.xml"};
const char* const OrbquizGame::kBackgroundSections[6] = {"default", "advert",    "scenegame",
                                                         "dialogs", "questions", "sounds"};

namespace {

constexpr int32_t kMixRate = 44100;
constexpr int32_t kSoundChannels = 32;
constexpr uint8_t kEffectsVolume = 128;
constexpr int32_t kFramesPerSecond = 60;
constexpr uint32_t kMinimumFrameTime = 16;
constexpr int32_t kStartingCursor = 1;

void RegisterClasses() {
  RegisterCoreClasses();
  RegisterRulesClasses();
  RegisterPlatformClasses();
  RegisterUiClasses();
  RegisterGameClasses();
}

// The constants, texts and names, each file required: without them every screen
// would come up empty.
void LoadConstants() {
  Ref<PropertyFile> constants(new PropertyFile());
  for (const char* file : OrbquizGame::kConstantFiles) {
    if (!constants->Load(file))
      throw StartupError(std::string("cannot read ") + file + " in " + GetCurrentDir());
  }
  ObjectFactory::Instance()->CreateObjectsFromNode(constants.get());
}

// The definitions of the resources and of the dialogs and scenes come from the archive
// when there is one: a game that cannot read them has nothing to show.
void CheckMediaDefinitions() {
  for (const char* file : {ResourceManager::kDefinitionFile, DialogStore::kDefinitionFile}) {
    Ref<PropertyFile> probe(new PropertyFile());
    if (probe->CanLoad(file)) continue;
    const std::string folder = GetCurrentDir();
    if (GetFileLength("media.dat") == 0)
      throw StartupError("media.dat is missing from " + folder + ", and " + file +
                         " cannot be read without it");
    throw StartupError(std::string("cannot read ") + file + " from media.dat in " + folder);
  }
}

// The dialog store ignores a file it cannot read: then the reason is looked for, while
// a store that has read its file needs no second reading of it.
void CreateDialogStore() {
  DialogStore* store = DialogStore::Create(DialogStore::kDefinitionFile);
  if (store->Definitions()->Count() == 0) CheckMediaDefinitions();
}

void OpenSound() {
  SoundDevice* device = SoundDevice::Create(kMixRate, kSoundChannels);
  // Reaches the sound library at once unless the device is muted.
  if (SoundAvailable.load()) device->SetEffectsVolume(kEffectsVolume);
}

// The first section's resources, each of which must have loaded.
void CheckLoaded(ResourceSection* section) {
  MutexLock lock(ResourceManager::QueueMutex());
  for (const ResourceSection::Entry& entry : section->Resources()) {
    if (entry.second && entry.second->HasError())
      throw StartupError("cannot read " + entry.second->File() + " of the resource section " +
                         section->Name());
  }
}

// The loader starts on the first section as soon as the archive is open: the services
// set up after this read no resource, so their work overlaps the decoding instead of
// coming before it. Its pictures are decoded side by side from the moment the section
// is read, and the title screen waits for the largest of them rather than for all of
// them in turn.
void StartPreloading() {
  ResourceManager* manager = ResourceManager::Create();
  if (manager == nullptr) throw StartupError("the resource loader could not be started");
  manager->AddDefinitionFile(ResourceManager::kDefinitionFile);
  manager->PrepareWhenRead(OrbquizGame::kPreloadingSection);
  manager->ReadSections();
  if (!manager->FindSection(OrbquizGame::kPreloadingSection)) {
    // Unreadable definitions have a reason of their own, which goes first.
    CheckMediaDefinitions();
    throw StartupError(std::string(ResourceManager::kDefinitionFile) + " has no section " +
                       OrbquizGame::kPreloadingSection);
  }
  manager->Activate();
  manager->LoadSection(OrbquizGame::kPreloadingSection);
}

// The scenes are the first to need the first section, so its wait comes only before them.
void FinishPreloading() {
  ResourceManager* manager = ResourceManager::Instance();
  if (manager == nullptr) throw StartupError("the resource loader has stopped");
  Ref<ResourceSection> preloading = manager->FindSection(OrbquizGame::kPreloadingSection);
  if (!manager->WaitForRequested(ResourceManager::kPreloadWaitMs))
    throw StartupError(std::string("the resource section ") + OrbquizGame::kPreloadingSection +
                       " did not load in time");
  CheckLoaded(preloading.get());
  manager->ClearQueue();
  for (const char* section : OrbquizGame::kBackgroundSections) manager->LoadSection(section);
}

void CreateScenes(SceneManager* manager) {
  for (const char* name : {OrbquizGame::kTitleScene, OrbquizGame::kGameScene}) {
    Ref<Scene> scene(DialogStore::Instance()->CreateDialogAs<Scene>(name));
    if (!OrbquizGame::AddScene(name, scene.get(), manager))
      throw StartupError(std::string(DialogStore::kDefinitionFile) + " defines no scene " + name);
  }
  manager->SetNextScene(manager->GetScene(OrbquizGame::kTitleScene));
}

void StartFrameTimer(SceneManager* scenes, GameWindow* window) {
  FrameTimer* timer = FrameTimer::Create();
  timer->SetFrameRate(kFramesPerSecond, kMinimumFrameTime);
  timer->SkipNextWait();
  timer->AddTask(scenes);
  timer->AddTask(window);
  if (SoundDevice* sound = SoundDevice::Instance()) timer->AddTask(sound);
}

void LoadPlayers() {
  PlayerStore* store = PlayerStore::Create("", true);
  store->Load();
  if (store->PlayerCount() == 0)
    store->AddPlayer(new OrbquizVintarPlayer(OrbquizGame::kDefaultPlayerName));
}

}  // namespace

bool OrbquizGame::Init(HostInterface* host, HWND hostWindow, const std::string& name, int32_t width,
                       int32_t height) {
  try {
    RunStartup(host, hostWindow, name, width, height);
    return true;
  } catch (const std::exception& error) {
    ReportStartupFailure(error.what());
  } catch (...) {
    ReportStartupFailure("an unknown error");
  }
  return false;
}

void OrbquizGame::RunStartup(HostInterface* host, HWND hostWindow, const std::string& name,
                             int32_t width, int32_t height) {
  HostGame::Init(host, hostWindow, name, width, height);
  RegisterClasses();
  GlobalVariables::Create();
  LoadConstants();
  LogFile::Instance();
  LoadTuningConstants();
  MediaArchive::Create("", kStoragePlainDisk);
  StartPreloading();
  CreateDialogStore();
  PluginWindow* window = PluginWindow::Create(hostWindow, width, height);
  if (window == nullptr) throw StartupError("the display could not be set up");
  StartPortalServices(*this);
  SceneManager* scenes = SceneManager::Create();
  SettingsStore::Create(new GameOptions());
  Random::CreateGlobal();
  window->SetCursorShape(kStartingCursor);
  OpenSound();
  // Neither needs a resource: they run while the first section is still decoding.
  QuestionDealer::Create();
  LoadPlayers();
  FinishPreloading();
  CreateScenes(scenes);
  StartFrameTimer(scenes, window);
  HintManager::Create();
  InputSequence::Create();
}

void OrbquizGame::ReportStartupFailure(const std::string& reason) {
  const std::string text = "The game could not start: " + reason + ".";
  std::fprintf(stderr, "%s\n", text.c_str());
  // The log waits for the game's folder, which needs the game's name; once the name is
  // known the folder is built here, so that the reason reaches the file.
  if (GlobalVariables::Get() != nullptr && !GlobalVariables::GetGameName().empty()) GetGameFolder();
  LogEvent(text);
  if (HostInterface* host = GetHostInterface())
    host->CallHost(kStartupFailedNotification, text.c_str());
}
