#include "tests/game/plugin/GameTestLibrary.h"

#include "core/CoreClasses.h"
#include "game/GameClasses.h"
#include "game/scenes/UIBoard.h"
#include "platform/FrameTimer.h"
#include "platform/PlatformClasses.h"
#include "platform/PluginWindow.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "rules/RulesClasses.h"
#include "rules/TurnState.h"
#include "tests/game/plugin/BuildMedia.h"
#include "ui/SceneManager.h"
#include "ui/UiClasses.h"

void GameTestLibrary::Frame() { TheFrameTimer()->Step(); }

bool GameTestLibrary::OpenWindow(HostInterface* host, HWND window, const std::string& name,
                                 int32_t width, int32_t height, int classes) {
  HostGame::Init(host, window, name, width, height);
  RegisterCoreClasses();
  RegisterPlatformClasses();
  RegisterUiClasses();
  if ((classes & kRulesClasses) != 0) RegisterRulesClasses();
  if ((classes & kGameClasses) != 0) RegisterGameClasses();
  return PluginWindow::Create(window, width, height) != nullptr;
}

bool GameTestLibrary::OpenOnBuildMedia(HostInterface* host, HWND window, const std::string& name,
                                       int32_t width, int32_t height, int classes,
                                       std::initializer_list<const char*> sections) {
  return OpenWindow(host, window, name, width, height, classes) &&
         LoadBuildMedia(&constants_, sections);
}

bool GameTestLibrary::OpenOnGameScreenMedia(HostInterface* host, HWND window,
                                            const std::string& name, int32_t width,
                                            int32_t height) {
  return OpenOnBuildMedia(host, window, name, width, height, kRulesClasses | kGameClasses,
                          {"default", "scenegame", "dialogs", "sounds"});
}

void GameTestLibrary::ReleaseMedia() { ReleaseBuildMedia(&constants_); }

void GameTestLibrary::StartFrames(SceneManager* manager) {
  FrameTimer* timer = FrameTimer::Create();
  timer->SetFrameRate(60, 16);
  timer->AddTask(manager);
  timer->AddTask(TheGameWindow());
}

void GameTestLibrary::Tell(const std::string& text) {
  GetHostInterface()->CallHost("input", text.c_str());
}

Ref<GameRules> SixWedgeRules(int32_t mode) {
  Ref<GameRules> rules(new GameRules());
  rules->mode = mode;
  rules->wedgesNeeded = 6;
  return rules;
}

PlayerList* StartRulesGame(GameController* controller, GameRules* rules,
                           const std::vector<std::pair<std::string, int32_t>>& players) {
  Ref<PlayerList> list(new PlayerList());
  for (const auto& [name, colour] : players) list->Add(new GamePlayer(name, colour));
  if (!controller->StartGame(rules, Ref<TurnState>(new TurnState()).get(), list.get()))
    return nullptr;
  return controller->GetPlayers();
}

UIBoard* AddBuiltBoard(GameNode* root) {
  UIBoard* board = UIBoard::Create();
  root->AddChild(board);
  board->GetBoardPicture()->SetVisible(true);
  board->GetBoardEdges()->SetVisible(true);
  return board;
}
