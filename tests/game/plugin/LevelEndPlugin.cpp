// A game library for the headless host's tests of the level ends: a finished game on the
// game's board, its results made through the rules engine, and the level end of the
// game's mode shown over it, all from the game's own media.dat, constants and
// definitions in the build folder. The library tells the host "allowed" once continuing
// is allowed, and "continued" when a click has continued.
//
// The "dialog" parameter names the level end (DIALOG_LEVELENDTIMEATTACK by default,
// DIALOG_LEVELENDSOLITAIRE or DIALOG_LEVELENDCUSTOM), "result" the time-attack game's
// outcome ("win" by default: lives left; "loss": all used up).

#include <string>
#include <vector>

#include "core/storage/PropertyFile.h"
#include "game/dialogs/DialogLevelEnd.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "tests/game/plugin/BuildMedia.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

class LevelEndGame final : public GameTestLibrary {
 public:
  ~LevelEndGame() override {
    ReleaseFrameTimer();
    dialog_ = nullptr;
    UIBoard::ReleaseInstance();
    ReleaseMedia();
  }

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    if (!OpenOnGameScreenMedia(host, window, name, width, height)) return false;
    // The title is a plain scene here: continuing shows that it was asked for.
    SceneGame::showAds = false;
    SceneManager* manager = SceneManager::Create();
    scene_ = new Scene(nullptr);
    manager->AddScene("SCENE_GAME", scene_.get());
    manager->SetNextScene(scene_.get());
    const std::string dialog = GetStringParameter("dialog", "DIALOG_LEVELENDTIMEATTACK");
    FinishGame(dialog, GetStringParameter("result", "win") == "win");
    AddNightBackground(scene_->GetRoot(), width, height);
    AddBuiltBoard(scene_->GetRoot());
    ShowLevelEnd(dialog);
    StartFrames(manager);
    return true;
  }

  void Frame() override {
    TheFrameTimer()->Step();
    if (!told_ && dialog_ && dialog_->IsContinueAllowed()) {
      told_ = true;
      Tell("allowed");
    }
    SceneManager* manager = SceneManager::Instance();
    if (!continued_ && manager != nullptr && manager->GetTransition() != nullptr) {
      continued_ = true;
      Tell("continued");
    }
  }

 private:
  // The game as it stands at its end: one player in time attack and solitaire, three in
  // a custom game, with their answers, scores, wedges and lives from the rules.
  void FinishGame(const std::string& dialog, bool win) {
    GameEventBus::Create();
    const bool custom = dialog == "DIALOG_LEVELENDCUSTOM";
    Ref<GameRules> rules = SixWedgeRules(custom ? 2 : dialog == "DIALOG_LEVELENDSOLITAIRE" ? 0 : 1);
    const int count = custom ? 3 : 1;
    const int32_t colours[] = {2, 5, 0};
    std::vector<std::pair<std::string, int32_t>> named;
    for (int i = 0; i < count; ++i) named.emplace_back("P" + std::to_string(i), colours[i]);
    PlayerList* players = StartRulesGame(GameController::Create(), rules.get(), named);
    GamePlayer* first = players->At(0);
    // 12 answered, 9 right (75 %), 1,530 points.
    for (int32_t score : {120, 150, 90, 200, 180, 210, 160, 240, 180})
      first->CountAnswer(AnswerRight, score);
    first->CountAnswer(AnswerWrong, 0);
    first->CountAnswer(AnswerTimeOut, 0);
    first->CountAnswer(AnswerWrong, 0);
    // Time attack ends with wedges still missing; the other modes end with all six.
    for (int32_t c = 0; c < 6; ++c) first->SetWedge(c, rules->mode != 1 || c % 5 != 1);
    if (rules->mode == 1 && !win) {
      for (int n = 0; n < GamePlayer::kStartLives; ++n) first->OnWrong();
    }
    for (int i = 1; i < count; ++i) {
      players->At(i)->SetWedge(i, true);
      players->At(i)->CountAnswer(AnswerRight, 100);
    }
    ranking_.clear();
    for (int i = 0; i < count; ++i) ranking_.push_back(players->At(i));
  }

  void ShowLevelEnd(const std::string& name) {
    dialog_ = ObjectCast<DialogLevelEnd>(Scene::GetDialog(scene_.get(), name, true));
    if (!dialog_) return;
    dialog_->SetRanking(ranking_);
    Scene::ShowDialog(scene_.get(), dialog_.get());
  }

  Ref<Scene> scene_;
  Ref<DialogLevelEnd> dialog_;
  std::vector<GamePlayer*> ranking_;
  bool told_ = false;
  bool continued_ = false;
};

HostGame* MakeLevelEndGame() { return new LevelEndGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeLevelEndGame)
