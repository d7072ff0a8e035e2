// A game library for the board's headless test: the game's board view alone in a scene
// over a plain background, with the game's media from the build's media.dat.
// It builds the board up, shows the spaces a roll of 4 from space 6 reaches, and takes
// the board down again, on a fixed timeline in game time:
//   build-up from the first frame (done after about 1.2 s, "input shown");
//   the reachable spaces pulse from 1.7 s;
//   the take-down starts at 3.2 s (done after about 4.3 s, "input hidden").
// The "resources" parameter names the definitions of the board's pictures and sounds.

#include <memory>
#include <string>
#include <vector>

#include "core/scene/ModifierWait.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/PropertyFile.h"
#include "game/scenes/UIBoard.h"
#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "rules/GameEventBus.h"
#include "rules/TuningConstants.h"
#include "tests/game/RollTargets.h"
#include "tests/game/plugin/BuildMedia.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/ModifierCallback.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

constexpr uint32_t kBackground = 0xFF141E3C;
constexpr int32_t kHighlightDelay = 500;
constexpr int32_t kHideDelay = 1500;
constexpr int32_t kRollFrom = 6;
constexpr int32_t kRoll = 4;

// The definitions file is read from disk; what it names comes from the archive.
bool LoadResources(const std::string& definitions) {
  MediaArchive::Create(ORBQUIZ_MEDIA_ARCHIVE_FILE, kStoragePlainArchive);
  return LoadArchiveResources(definitions, {UIBoard::kSection, "sounds"});
}

void ReadAnchor() {
  Ref<PropertyFile> constants(new PropertyFile("media/properties/dynamic.xml"));
  constants->LoadAll();
  TuningConstants::BOARD_ANCHOR_X = constants->GetValue("BOARD_ANCHOR_X")->ToFloat();
  TuningConstants::BOARD_ANCHOR_Y = constants->GetValue("BOARD_ANCHOR_Y")->ToFloat();
}

class BoardGame final : public GameTestLibrary {
 public:
  ~BoardGame() override {
    ReleaseFrameTimer();
    timeline_ = nullptr;
    scene_ = nullptr;
    UIBoard::ReleaseInstance();
    ReleaseMedia();
  }

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    if (!OpenWindow(host, window, name, width, height, kToolkitClasses)) return false;
    if (!LoadResources(GetStringParameter("resources", ""))) return false;
    ReadAnchor();
    GameEventBus::Create();
    SceneManager* manager = SceneManager::Create();
    scene_ = new Scene(nullptr);
    manager->AddScene("SCENE_BOARD", scene_.get());
    AddPlainBackground(scene_->GetComponents(), width, height, kBackground);
    UIBoard* board = UIBoard::Create();
    scene_->GetComponents()->AddChild(board);
    board->AnimateShow(this, &OnShown);
    manager->SetNextScene(scene_.get());
    StartFrames(manager);
    return true;
  }

 private:
  // After the build-up: a pause, the roll's targets, then the take-down.
  static void OnShown(void* context, GameNode*) {
    auto* game = static_cast<BoardGame*>(context);
    game->Tell("shown");
    game->timeline_ = new GameNode();
    game->scene_->GetComponents()->AddChild(game->timeline_.get());
    game->Later(kHighlightDelay, &ShowTargets);
    game->Later(kHideDelay, &TakeDown);
  }
  void Later(int32_t milliseconds, ModifierCallback::Function function) {
    timeline_->AddModifier(new ModifierWait(milliseconds), true);
    timeline_->AddModifier(new ModifierCallback(function, this), true);
  }
  // Tells the host which spaces pulse.
  static void ShowTargets(void* context, GameNode*) {
    const std::vector<int32_t> targets = RollTargets(kRollFrom, kRoll);
    std::string spaces = "targets";
    for (int32_t space : targets) spaces += " " + std::to_string(space);
    static_cast<BoardGame*>(context)->Tell(spaces);
    GameEventBus::Instance()->PostPlayerEvent(
        std::make_unique<PlayerEventTargets>(35, kRoll, nullptr, targets));
    UIBoard::Instance()->ShowHighlights(-1);
  }
  static void TakeDown(void* context, GameNode*) {
    UIBoard::Instance()->OnArrival(nullptr);
    UIBoard::Instance()->AnimateHide(context, &OnHidden);
  }
  static void OnHidden(void* context, GameNode*) {
    static_cast<BoardGame*>(context)->Tell("hidden");
  }

  Ref<Scene> scene_;
  Ref<GameNode> timeline_;
};

HostGame* MakeBoardGame() { return new BoardGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeBoardGame)
