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

#include "core/CoreClasses.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/PropertyFile.h"
#include "game/GameClasses.h"
#include "game/dialogs/DialogLevelEnd.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "platform/PlatformClasses.h"
#include "platform/PluginWindow.h"
#include "platform/graphics/Surface32.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "rules/RulesClasses.h"
#include "rules/TuningConstants.h"
#include "rules/TurnState.h"
#include "ui/DialogStore.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"
#include "ui/UiClasses.h"

namespace {

constexpr uint32_t kResourceWaitMs = 20000;
const std::string kBuild = ORBQUIZ_BINARY_DIR;

class LevelEndGame final : public HostGame {
 public:
  ~LevelEndGame() override {
    ReleaseFrameTimer();
    dialog_ = nullptr;
    UIBoard::ReleaseInstance();
    if (SceneManager* manager = SceneManager::Instance()) {
      if (Scene* scene = manager->GetCurrentScene()) scene->OnHide();
    }
    SceneManager::ReleaseInstance();
    GameController::ReleaseInstance();
    GameEventBus::ReleaseInstance();
    DialogStore::ReleaseInstance();
    if (GameWindow* window = TheGameWindow()) window->Shutdown();
    ReleaseGameWindow();
    ResourceManager::Shutdown();
    MediaArchive::ReleaseInstance();
    constants_ = nullptr;
    GlobalVariables::ReleaseInstance();
    ObjectFactory::ReleaseInstance();
  }

  void OnHostNotification(int32_t, int32_t) override {}

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    HostGame::Init(host, window, name, width, height);
    RegisterCoreClasses();
    RegisterPlatformClasses();
    RegisterUiClasses();
    RegisterRulesClasses();
    RegisterGameClasses();
    if (PluginWindow::Create(window, width, height) == nullptr) return false;
    if (!LoadMedia()) return false;
    // The title is a plain scene here: continuing shows that it was asked for.
    SceneGame::showAds = false;
    SceneManager* manager = SceneManager::Create();
    scene_ = new Scene(nullptr);
    manager->AddScene("SCENE_GAME", scene_.get());
    manager->SetNextScene(scene_.get());
    const std::string dialog = GetStringParameter("dialog", "DIALOG_LEVELENDTIMEATTACK");
    FinishGame(dialog, GetStringParameter("result", "win") == "win");
    ShowBackground(scene_->GetRoot(), width, height);
    ShowBoard(scene_->GetRoot());
    ShowLevelEnd(dialog);
    FrameTimer* timer = FrameTimer::Create();
    timer->SetFrameRate(60, 16);
    timer->AddTask(manager);
    timer->AddTask(TheGameWindow());
    return true;
  }

  void Frame() override {
    TheFrameTimer()->Step();
    if (!told_ && dialog_ && dialog_->IsContinueAllowed()) {
      told_ = true;
      GetHostInterface()->CallHost("input", "allowed");
    }
    SceneManager* manager = SceneManager::Instance();
    if (!continued_ && manager != nullptr && manager->GetTransition() != nullptr) {
      continued_ = true;
      GetHostInterface()->CallHost("input", "continued");
    }
  }

 private:
  bool LoadMedia() {
    GlobalVariables::Create();
    constants_ = new PropertyFile(kBuild + "/media/properties/default.xml");
    for (const char* file : {"dynamic", "text", "names"})
      constants_->AddFile(kBuild + "/media/properties/" + file + ".xml");
    constants_->SetStorageMode(kStoragePlainDisk);
    constants_->LoadAll();
    ObjectFactory::Instance()->CreateObjectsFromNode(constants_.get());
    LoadTuningConstants();
    MediaArchive::Create(kBuild + "/media.dat", kStoragePlainArchive);
    DialogStore::Create(DialogStore::kDefinitionFile);
    ResourceManager* manager = ResourceManager::Create();
    if (manager == nullptr) return false;
    manager->AddDefinitionFile(ResourceManager::kDefinitionFile);
    manager->ReadSections();
    manager->Activate();
    for (const char* section : {"default", "scenegame", "dialogs", "sounds"})
      manager->LoadSection(section);
    return manager->WaitForRequested(kResourceWaitMs);
  }

  // The game as it stands at its end: one player in time attack and solitaire, three in
  // a custom game, with their answers, scores, wedges and lives from the rules.
  void FinishGame(const std::string& dialog, bool win) {
    GameEventBus::Create();
    GameController* controller = GameController::Create();
    const bool custom = dialog == "DIALOG_LEVELENDCUSTOM";
    Ref<GameRules> rules(new GameRules());
    rules->mode = custom ? 2 : dialog == "DIALOG_LEVELENDSOLITAIRE" ? 0 : 1;
    rules->wedgesNeeded = 6;
    Ref<PlayerList> players(new PlayerList());
    const int count = custom ? 3 : 1;
    const int32_t colours[] = {2, 5, 0};
    for (int i = 0; i < count; ++i)
      players->Add(new GamePlayer("P" + std::to_string(i), colours[i]));
    controller->StartGame(rules.get(), Ref<TurnState>(new TurnState()).get(), players.get());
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

  // The game screen's night blue under everything, as behind the game.
  static void ShowBackground(GameNode* root, int32_t width, int32_t height) {
    Ref<Surface32> picture(CreateSurface32(width, height));
    picture->SetUsesAlpha(false);
    auto* pixels = static_cast<uint32_t*>(picture->GetPixels());
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) pixels[picture->PixelIndex(x, y)] = 0xFF1B2B57u;
    root->AddChild(new Sprite(0, 0, picture.get()));
  }

  static void ShowBoard(GameNode* root) {
    UIBoard* board = UIBoard::Create();
    root->AddChild(board);
    board->GetBoardPicture()->SetVisible(true);
    board->GetBoardEdges()->SetVisible(true);
  }

  void ShowLevelEnd(const std::string& name) {
    dialog_ = ObjectCast<DialogLevelEnd>(Scene::GetDialog(scene_.get(), name, true));
    if (!dialog_) return;
    dialog_->SetRanking(ranking_);
    Scene::ShowDialog(scene_.get(), dialog_.get());
  }

  Ref<PropertyFile> constants_;
  Ref<Scene> scene_;
  Ref<DialogLevelEnd> dialog_;
  std::vector<GamePlayer*> ranking_;
  bool told_ = false;
  bool continued_ = false;
};

HostGame* MakeLevelEndGame() { return new LevelEndGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeLevelEndGame)
