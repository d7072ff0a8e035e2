// The game killed (SIGKILL) at any moment while it saves profiles and settings, over
// and over: no profile or setting is ever lost, no file is ever torn or a mix of two
// saves, and the next start leaves nothing behind. ORBQUIZ_KILL_ROUNDS sets the number
// of kills (scripts/kill-during-save.sh runs many more).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/CoreClasses.h"
#include "core/profiles/GameOptions.h"
#include "core/profiles/PlayerStore.h"
#include "core/profiles/RegistryValue.h"
#include "core/profiles/SettingsStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/Folders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A profile that carries the number of the save that wrote it, in the list and in
// its own file.
class GenerationPlayer : public Player {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit GenerationPlayer(PropertyNode* node)
      : Player(node), generation(node->GetInt("generation", -1)) {}
  GenerationPlayer(std::string name, int value) : Player(std::move(name)), generation(value) {}
  static Object* Create(PropertyNode* node) { return new GenerationPlayer(node); }

  void Write(PropertyNode* node) override {
    Player::Write(node);
    node->Add(new PropertyValue("generation", generation, Typing::Untyped));
  }
  void WriteProfileFile(PropertyNode* node) override {
    node->Add(new PropertyValue("generation", generation, Typing::Untyped));
  }
  void ReadProfileFile(PropertyNode* node) override {
    fileGeneration = node->GetInt("generation", -1);
  }

  int generation;
  int fileGeneration = -1;
};
ORBQUIZ_DEFINE_CLASS_RECORD(GenerationPlayer, Player)

const std::vector<std::string> kNames = {"Ann", "Bob", "Cy"};

// Every setting follows from the save's number, so a mix of two saves shows.
void SetGeneration(GameSettings* settings, int generation) {
  settings->SetSoundVolume(generation % 250);
  settings->SetMusicVolume(generation % 250);
  settings->SetUseHints(generation % 2 == 0);
  settings->SetUseHardware(generation % 2 == 1);
  settings->SetFullscreenWarning(generation % 2 == 0);
}

bool SettingsAreOfOneSave(const GameSettings* settings) {
  const int generation = settings->GetSoundVolume();
  return settings->GetMusicVolume() == generation &&
         settings->GetUseHints() == (generation % 2 == 0) &&
         settings->GetUseHardware() == (generation % 2 == 1) &&
         settings->GetFullscreenWarning() == (generation % 2 == 0);
}

int Rounds() {
  const char* text = std::getenv("ORBQUIZ_KILL_ROUNDS");
  int rounds = text != nullptr ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 100;
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class KillDuringSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", home_.File("config").c_str(), 1);
    GlobalVariables::Create();
    SetString("GAME_NAME", "Orbquiz");
    SetString("GAME_ID", "quiz");
    SetString("PLAYERS_VERSION", "1");
    RegisterCoreClasses();
    RegisterFactoryClass("GenerationPlayer", &GenerationPlayer::Create);
    ResetFolderCacheForTesting();
    fs::remove_all(GetGameFolder());
  }
  void TearDown() override {
    PlayerStore::ReleaseInstance();
    SettingsStore::ReleaseInstance();
    fs::remove_all(GetGameFolder());
    ResetFolderCacheForTesting();
    ObjectFactory::ReleaseInstance();
    GlobalVariables::ReleaseInstance();
    setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
  }

  static void SetString(const std::string& name, const std::string& text) {
    Ref<PropertyValue> value(new PropertyValue(name, text, Typing::Typed));
    GlobalVariables::StoreString(value.get());
  }

  // The first start: every player and the settings saved once.
  static void FirstStart() {
    PlayerStore* store = PlayerStore::Create("", true);
    store->Load();
    for (const std::string& name : kNames) store->AddPlayer(new GenerationPlayer(name, 0));
    ASSERT_TRUE(store->Save());
    SettingsStore* settings = SettingsStore::Create(new GameOptions());
    SetGeneration(settings->GetSettings(), 0);
    ASSERT_TRUE(settings->Save());
  }

  // A game that saves without end, each save with the next number, until it is killed.
  // Writes a byte to `ready` once started, before the first save.
  [[noreturn]] static void SaveForEver(int start, int ready) {
    PlayerStore* store = PlayerStore::Create("", true);
    store->Load();
    SettingsStore* settings = SettingsStore::Create(new GameOptions());
    if (write(ready, "r", 1) != 1) _exit(2);
    for (int generation = start;; ++generation) {
      for (const auto& player : store->Players()) {
        ObjectCast<GenerationPlayer>(player.get())->generation = generation;
      }
      store->SetCurrentPlayer(store->Players()[generation % kNames.size()].get());
      store->Save();
      SetGeneration(settings->GetSettings(), generation);
      settings->Save();
    }
  }

  std::string Players() const { return GetGameFolder() + "/players"; }
  std::string KeyFolder() const {
    return home_.File("config/orbquiz/registry/software/olvex/games/quiz");
  }

  TempDir home_;
  std::string savedConfig_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
};

}  // namespace

TEST_F(KillDuringSaveTest, NothingIsLostTornOrLeftBehind) {
  FirstStart();
  std::mt19937 random(12345);
  int lost = 0, torn = 0, leftBehind = 0, generation = 1, reached = 0;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    const int start = generation;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t game = StartChild([start, ready]() -> int { SaveForEver(start, ready[1]); });
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    // Into the saves, at a different point each time.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
    kill(game, SIGKILL);
    WaitForChild(game);
    generation += 1000;

    // The next start.
    PlayerStore* store = PlayerStore::Create("", true);
    store->Load();
    SettingsStore* settings = SettingsStore::Create(new GameOptions());
    lost += static_cast<int>(kNames.size()) - store->PlayerCount();
    if (!store->SetAsidePath().empty() || store->PlayerCount() == 0) ++torn;
    int listGeneration = -2;
    for (const auto& player : store->Players()) {
      auto* counted = ObjectCast<GenerationPlayer>(player.get());
      if (listGeneration == -2) listGeneration = counted->generation;
      if (counted->generation != listGeneration) ++torn;  // a list of two saves
    }
    // The current player's own file, once written, always reads, and is never newer
    // than the list.
    auto* current = ObjectCast<GenerationPlayer>(store->GetCurrentPlayer());
    if (current == nullptr || current->fileGeneration > listGeneration ||
        (fs::exists(Players() + "/" + current->GetName() + ".plr.!") &&
         current->fileGeneration < 0)) {
      ++torn;
    }
    if (!SettingsAreOfOneSave(settings->GetSettings())) ++torn;
    if (listGeneration >= start) ++reached;

    std::vector<std::string> players = Entries(Players());
    for (const std::string& name : players) {
      if (name.find(".~") != std::string::npos || name.find(".damaged") != std::string::npos) {
        ++leftBehind;
      }
    }
    for (const std::string& name : Entries(KeyFolder())) {
      if (name != "values.reg" && name != "values.lock") ++leftBehind;
    }
  }
  // Most kills land after the first save of their round, so inside the saves.
  EXPECT_GT(reached, rounds / 2);
  EXPECT_EQ(lost, 0) << "players lost over " << rounds << " kills";
  EXPECT_EQ(torn, 0) << "torn or mixed saves over " << rounds << " kills";
  EXPECT_EQ(leftBehind, 0) << "files left behind over " << rounds << " kills";
  std::printf("%d kills (%d after saving began): %d lost, %d torn, %d left behind\n", rounds,
              reached, lost, torn, leftBehind);
}
