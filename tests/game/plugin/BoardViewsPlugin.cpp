// A game library for the headless host's tests of the game screen's views: the game's
// board with the flags of one roll on it and two players' panels beside it, all from the
// game's own media.dat, constants and definitions in the build folder. A click on a flag
// is told to the host as "chose <space>"; at start the library tells the host where
// each flag's sign stands ("flag <space> <x> <y>", the sign's centre).
//
// The "mode" parameter picks the players' game mode (1 time attack by default, 0
// solitaire), "start" and "roll" the move whose flags are shown (3 and 3: both wedge spaces 6 and
// 36).

#include <string>

#include "core/storage/PropertyFile.h"
#include "game/scenes/BoardFlagLocator.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIFlags.h"
#include "game/scenes/UIPlayer.h"
#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PathFinder.h"
#include "rules/PlayerList.h"
#include "tests/game/plugin/BuildMedia.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

class BoardViewsGame final : public GameTestLibrary {
 public:
  ~BoardViewsGame() override {
    ReleaseFrameTimer();
    panels_[0] = nullptr;
    panels_[1] = nullptr;
    UIFlags::ReleaseInstance();
    UIBoard::ReleaseInstance();
    ReleaseMedia();
  }

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    if (!OpenOnBuildMedia(host, window, name, width, height, kRulesClasses,
                          {"default", "scenegame", "sounds"}))
      return false;
    SceneManager* manager = SceneManager::Create();
    Ref<Scene> scene = new Scene(nullptr);
    manager->AddScene("SCENE_GAME", scene.get());
    manager->SetNextScene(scene.get());
    StartGame(GetStringParameter("mode", "1") == "0" ? GameModeSolitaire : GameModeTimeAttack);
    AddNightBackground(scene->GetRoot(), width, height);
    AddBuiltBoard(scene->GetRoot());
    ShowPanels(scene->GetRoot());
    ShowFlags(scene->GetRoot(), std::stoi(GetStringParameter("start", "3")),
              std::stoi(GetStringParameter("roll", "3")));
    StartFrames(manager);
    return true;
  }

 private:
  void StartGame(int32_t mode) {
    GameEventBus::Create();
    PlayerList* players =
        StartRulesGame(GameController::Create(), SixWedgeRules(mode).get(), {{"P0", 0}, {"P1", 3}});
    // Some history, so that the panels have something to show.
    players->At(0)->SetWedge(1, true);
    players->At(0)->SetWedge(4, true);
    players->At(1)->SetWedge(0, true);
    players->At(1)->OnWrong();
    players->At(1)->OnWrong();
  }

  void ShowPanels(GameNode* root) {
    PlayerList* players = GameController::Instance()->GetPlayers();
    for (int i = 0; i < 2; ++i) {
      panels_[i] = new UIPlayer(players->At(i));
      panels_[i]->SetPosition(570, 40 + 150 * i);
      root->AddChild(panels_[i].get());
      panels_[i]->Show(true, nullptr, nullptr);
    }
    panels_[0]->HighlightOn();
  }

  void ShowFlags(GameNode* root, int32_t start, int32_t roll) {
    UIFlags* flags = UIFlags::Create();
    root->AddChild(flags);
    flags->SetLocator(&locator_);
    flags->SetSpaceChosen(&OnSpaceChosen, this);
    std::vector<int32_t> targets;
    GameController::GetPathFinder()->FindTargets(start, roll, &targets);
    flags->AddFlags(targets, start);
    flags->ShowFlags();
    for (const Ref<UIFlag>& flag : flags->GetFlags()) {
      Sprite* sign = flag->GetFlagSprite();
      const int32_t x = sign->GetAbsoluteX() + sign->GetWidth() / 2;
      const int32_t y = sign->GetAbsoluteY() + sign->GetHeight() / 2;
      const std::string text = "flag " + std::to_string(flag->GetSpaceNumber()) + " " +
                               std::to_string(x) + " " + std::to_string(y);
      Tell(text);
    }
  }

  static void OnSpaceChosen(void* context, int32_t space) {
    static_cast<BoardViewsGame*>(context)->Tell("chose " + std::to_string(space));
  }

  BoardFlagLocator locator_;
  Ref<UIPlayer> panels_[2];
};

HostGame* MakeBoardViewsGame() { return new BoardViewsGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeBoardViewsGame)
