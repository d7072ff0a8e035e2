// A game library for the headless host's tests of the category choice on the hub: the
// game's board on the game's own media.dat, constants and definitions in the build
// folder, with a one-player game whose player stands on the hub.
//
// The "view" parameter picks what runs:
//   "wheel" (default): the player holds all wedges; the board's category wheel spins
//     from the first frame. The host is told "wheel <category> <space>" at the start and
//     "done <space>" when the wheel calls back. "seed" seeds the game's generator.
//   "dialog": the player lacks wedges 0 and 3 and the category choice "DIALOG_CATEGORY"
//     opens over the board; "any" 1 turns on wedges from any question, which shows the
//     missing wedges beside the buttons. The host is told "button <n> <x> <y>" for each
//     button's centre, and "question <category>" when the player has chosen.

#include <string>

#include "core/crypto/Random.h"
#include "core/storage/PropertyFile.h"
#include "game/dialogs/DialogCategory.h"
#include "game/scenes/UIBoard.h"
#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "rules/PlayerListener.h"
#include "tests/game/plugin/BuildMedia.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

class CategoryGame final : public GameTestLibrary, public PlayerListener {
 public:
  ~CategoryGame() override {
    ReleaseFrameTimer();
    if (GameEventBus* bus = GameEventBus::Instance()) bus->RemovePlayerListener(this);
    UIBoard::ReleaseInstance();
    scene_ = nullptr;
    ReleaseMedia();
  }

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    if (!OpenOnGameScreenMedia(host, window, name, width, height)) return false;
    SceneManager* manager = SceneManager::Create();
    scene_ = new Scene(nullptr);
    manager->AddScene("SCENE_GAME", scene_.get());
    manager->SetNextScene(scene_.get());
    const bool dialog = GetStringParameter("view", "wheel") == "dialog";
    StartGame(dialog, GetStringParameter("any", "0") == "1");
    AddNightBackground(scene_->GetComponents(), width, height);
    UIBoard* board = AddBuiltBoard(scene_->GetComponents());
    Random::CreateGlobal()->SetSeed(
        static_cast<uint32_t>(std::stoul(GetStringParameter("seed", "7"))), 0);
    if (dialog) {
      OpenDialog();
    } else {
      board->SpinCategoryWheel(this, &OnWheelDone);
      Tell("wheel " + std::to_string(board->GetWheelCategory()) + " " +
           std::to_string(board->GetChosenSpace()));
    }
    StartFrames(manager);
    return true;
  }

  void OnQuestion(PlayerEvent*) override { Tell("question " + std::to_string(ChosenCategory)); }

 private:
  void StartGame(bool lacksWedges, bool wedgeOnAnyQuestion) {
    GameEventBus::Create()->AddPlayerListener(this);
    Ref<GameRules> rules = SixWedgeRules(GameModeSolitaire);
    rules->wedgeOnAnyQuestion = wedgeOnAnyQuestion;
    PlayerList* players = StartRulesGame(GameController::Create(), rules.get(), {{"P0", 0}});
    GamePlayer* player = players->At(0);
    for (int32_t wedge = 0; wedge < 6; ++wedge)
      player->SetWedge(wedge, !lacksWedges || (wedge != 0 && wedge != 3));
    if (lacksWedges) player->GetStateMachine()->SetState(PlayerChoosingCategory);
  }

  void OpenDialog() {
    auto* dialog =
        ObjectCast<DialogCategory>(Scene::GetDialog(scene_.get(), "DIALOG_CATEGORY", true));
    if (dialog == nullptr) {
      Tell("no dialog");
      return;
    }
    Scene::ShowDialog(scene_.get(), dialog);
    for (int32_t n = 0; n < DialogCategory::kCategories; ++n) {
      auto* button = ObjectCast<Sprite>(dialog->GetButton(n));
      if (button == nullptr) continue;
      const int32_t x = button->GetAbsoluteX() + button->GetWidth() / 2;
      const int32_t y = button->GetAbsoluteY() + button->GetHeight() / 2;
      Tell("button " + std::to_string(n) + " " + std::to_string(x) + " " + std::to_string(y));
    }
  }

  static void OnWheelDone(void* context, GameNode*) {
    auto* game = static_cast<CategoryGame*>(context);
    game->Tell("done " + std::to_string(UIBoard::Instance()->GetChosenSpace()));
  }

  Ref<Scene> scene_;
};

HostGame* MakeCategoryGame() { return new CategoryGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeCategoryGame)
