// A game library for the headless host's tests of the wedge piece: the game's own game
// screen (its definition, media.dat and constants in the build folder) with a one-player
// time-attack game whose board has built up and whose player has appeared. Then the
// screen's wedge shows its category and, after a while, is won (spiral into the middle,
// flight into the panel) or missed (shake and puff of smoke).
//
// Parameters: "category" (0-5, default 0), "outcome" ("won" by default, "missed", or
// "none" to leave the wedge shown), "at" (ms after the start at which the wedge shows,
// default 2500) and "decide" (ms after that at which it is won or missed, default 1500).
// The host hears "wedge shown", "wedge moved", "wedge arrived" and "wedge gone" as the
// steps happen.

#include <string>

#include "core/crypto/Random.h"
#include "core/scene/ModifierWait.h"
#include "core/storage/PropertyFile.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIPlayer.h"
#include "game/scenes/UIWedge.h"
#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/DialogStore.h"
#include "ui/ModifierCallback.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

class WedgeGame final : public GameTestLibrary {
 public:
  ~WedgeGame() override {
    ReleaseFrameTimer();
    scene_ = nullptr;
    ReleaseMedia();
  }

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    if (!OpenOnGameScreenMedia(host, window, name, width, height)) return false;
    // The game's shared generator, seeded alike on every run: the sparkles and the shake
    // draw from it.
    Random::CreateGlobal()->SetSeed(31, 0);
    SceneManager* manager = SceneManager::Create();
    scene_ = DialogStore::Instance()->CreateDialogAs<SceneGame>("SCENE_GAME");
    if (!scene_) return false;
    scene_->SetName("SCENE_GAME");
    manager->AddScene("SCENE_GAME", scene_.get());
    manager->SetNextScene(scene_.get());
    category_ = std::stoi(GetStringParameter("category", "0"));
    outcome_ = GetStringParameter("outcome", "won");
    showAt_ = std::stoi(GetStringParameter("at", "2500"));
    decideAfter_ = std::stoi(GetStringParameter("decide", "1500"));
    StartFrames(manager);
    return true;
  }

  void Frame() override {
    GameTestLibrary::Frame();
    if (!started_ && SceneManager::Instance()->GetCurrentScene() == scene_.get()) {
      started_ = true;
      StartGame();
    }
  }

 private:
  // In place of the set-up dialog the screen opened: the game it would start, the
  // board's build-up and the player's entrance, then the wedge on its own schedule.
  void StartGame() {
    Scene::RemoveAllDialogs(scene_.get());
    GameController* controller = GameController::Instance();
    StartRulesGame(controller, SixWedgeRules(GameModeTimeAttack).get(), {{"P0", 2}});
    if (UIBoard* board = UIBoard::Instance())
      board->AnimateShow(scene_.get(), &SceneGame::BeginPlay);
    After(showAt_, &WedgeGame::ShowWedge);
  }

  void After(int32_t ms, ModifierCallback::Function function) {
    auto* timer = new GameNode();
    scene_->GetRoot()->AddChild(timer);
    auto* wait = new ModifierWait(ms);
    wait->SetOptions(Modifier::kBlocking);
    timer->AddModifier(wait, true);
    auto* call = new ModifierCallback(function, this);
    call->SetOptions(Modifier::kFinishTarget);
    timer->AddModifier(call, true);
  }

  UIWedge* Wedge() const { return ObjectCast<UIWedge>(scene_->GetWedge()); }

  static void ShowWedge(void* game, GameNode*) {
    auto* self = static_cast<WedgeGame*>(game);
    UIWedge* wedge = self->Wedge();
    if (wedge == nullptr) return;
    wedge->SetCategory(self->category_);
    wedge->Show();
    self->Tell("wedge shown");
    if (self->outcome_ != "none") self->After(self->decideAfter_, &WedgeGame::Decide);
  }

  static void Decide(void* game, GameNode*) {
    auto* self = static_cast<WedgeGame*>(game);
    UIWedge* wedge = self->Wedge();
    if (wedge == nullptr) return;
    wedge->SetSuspended(false);
    if (self->outcome_ == "missed") {
      wedge->ShakeAndVanish(self, &WedgeGame::OnGone);
    } else {
      wedge->MoveToMiddle(self, &WedgeGame::OnMoved);
    }
  }

  static void OnMoved(void* game, GameNode*) {
    auto* self = static_cast<WedgeGame*>(game);
    self->Tell("wedge moved");
    if (UIWedge* wedge = self->Wedge()) wedge->MoveToToken(self, &WedgeGame::OnArrived);
  }

  // As the game screen does once the wedge has arrived: the player holds it now.
  static void OnArrived(void* game, GameNode*) {
    auto* self = static_cast<WedgeGame*>(game);
    if (GamePlayer* player = GameController::Instance()->GetCurrentPlayer()) {
      player->SetWedge(self->category_, true);
      if (UIPlayer* panel = self->scene_->FindPlayerPanel(player->GetName()))
        panel->RefreshStatus();
    }
    self->Tell("wedge arrived");
  }

  static void OnGone(void* game, GameNode*) { static_cast<WedgeGame*>(game)->Tell("wedge gone"); }

  Ref<SceneGame> scene_;
  bool started_ = false;
  int category_ = 0;
  std::string outcome_;
  int32_t showAt_ = 0;
  int32_t decideAfter_ = 0;
};

HostGame* MakeWedgeGame() { return new WedgeGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeWedgeGame)
