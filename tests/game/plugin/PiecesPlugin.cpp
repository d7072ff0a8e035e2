// A game library for the pieces' headless test: the board view with the players'
// tokens and the die, over a plain background, on the game's media from the build's
// media.dat. One player, "ann", plays a time-attack game from the hub; two tokens of
// other colours stand in a pile half way along the walk the first throw leads to. The host
// clicks the die; when the roll's targets are known the token walks to the first of
// them. Notifications ("input"): "shown" once the board is up and the die prompts,
// "rolled <n> <target>" when the walk starts, "arrived <space>" at its end.
// Parameters: "resources" and "die", the definitions of the resources and of the die.

#include <memory>
#include <string>
#include <vector>

#include "core/crypto/Random.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/PropertyFile.h"
#include "game/OrbquizGame.h"
#include "game/scenes/BoardTokenSpaces.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIRoll.h"
#include "game/scenes/UIToken.h"
#include "game/scenes/UITokenLayer.h"
#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "rules/Board.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/Path.h"
#include "rules/PathFinder.h"
#include "rules/PlayerEvent.h"
#include "rules/TuningConstants.h"
#include "tests/game/plugin/BuildMedia.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

constexpr uint32_t kBackground = 0xFF141E3C;
// The shared generator's seed: its first throw is a 6.
constexpr uint32_t kSeed = 42;

// The constants, texts and names, from the archive as start-up reads them.
bool LoadConstants() {
  MediaArchive::Create(ORBQUIZ_MEDIA_ARCHIVE_FILE, kStoragePlainArchive);
  GlobalVariables::Create();
  Ref<PropertyFile> constants(new PropertyFile());
  constants->SetStorageMode(kStoragePlainArchive);
  for (const char* file : OrbquizGame::kConstantFiles) {
    if (!constants->Load(file)) return false;
  }
  ObjectFactory::Instance()->CreateObjectsFromNode(constants.get());
  LoadTuningConstants();
  return true;
}

Ref<UIRoll> MakeDie(const std::string& definition) {
  Ref<PropertyFile> file(new PropertyFile());
  file->SetStorageMode(kStoragePlainDisk);
  if (!file->Load(definition) || file->Children().empty()) return Ref<UIRoll>();
  Ref<Object> made(ObjectFactory::Instance()->Create(file->Children().front().get()));
  return Ref<UIRoll>(ObjectCast<UIRoll>(made.get()));
}

class PiecesGame final : public GameTestLibrary, public PlayerListener {
 public:
  ~PiecesGame() override {
    ReleaseFrameTimer();
    if (GameEventBus* bus = GameEventBus::Instance()) bus->RemovePlayerListener(this);
    UITokenLayer::ReleaseInstance();
    tokens_.clear();
    die_ = nullptr;
    scene_ = nullptr;
    TokenSpaces::SetInstance(nullptr);
    if (GameController* controller = GameController::Instance()) controller->Release();
    UIBoard::ReleaseInstance();
    ReleaseMedia();
  }

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    if (!OpenWindow(host, window, name, width, height, kGameClasses)) return false;
    if (!LoadConstants()) return false;
    if (!LoadArchiveResources(GetStringParameter("resources", ""),
                              {UIBoard::kSection, "sounds", "default"}))
      return false;
    Random::CreateGlobal()->SetSeed(kSeed, 0);
    GameEventBus::Create();
    GameEventBus::Instance()->AddPlayerListener(this);
    SceneManager* manager = SceneManager::Create();
    scene_ = new Scene(nullptr);
    manager->AddScene("SCENE_GAME", scene_.get());
    GameNode* components = scene_->GetComponents();
    AddPlainBackground(components, width, height, kBackground);
    UIBoard* board = UIBoard::Create();
    components->AddChild(board);
    TokenSpaces::SetInstance(&spaces_);
    tokenNode_ = new GameNode();
    components->AddChild(tokenNode_.get());
    components->AddChild(UITokenLayer::Create());
    die_ = MakeDie(GetStringParameter("die", ""));
    if (!die_) return false;
    components->AddChild(die_.get());
    StartGame();
    board->AnimateShow(this, &OnShown);
    manager->SetNextScene(scene_.get());
    StartFrames(manager);
    return true;
  }

  void OnDestinationChoice(PlayerEvent* event) override {
    auto* targets = static_cast<PlayerEventTargets*>(event);
    if (targets->targets.empty()) return;
    const int32_t target = targets->targets.front();
    const std::string text =
        "rolled " + std::to_string(targets->roll) + " " + std::to_string(target);
    Tell(text);
    die_->Hide();
    tokens_.front()->MoveAlong(GameController::Instance()->GetBoard()->GetPosition(target));
  }

  void OnArrival(PlayerEvent*) override {
    const std::string text =
        "arrived " + std::to_string(GameController::Instance()->GetCurrentPlayer()->GetSpace());
    Tell(text);
  }

 private:
  // One player on the hub; two others' tokens in a pile on the spoke it will walk.
  void StartGame() {
    GameController* controller = GameController::Create();
    StartRulesGame(controller, SixWedgeRules(GameModeTimeAttack).get(), {{"ann", 2}});
    GamePlayer* ann = controller->GetCurrentPlayer();
    ann->SetWedge(0, true);
    ann->SetWedge(4, true);
    AddToken(ann);
    const int32_t pile = PileSpace();
    for (int32_t colour : {0, 5}) {
      Ref<GamePlayer> other(new GamePlayer("other", colour));
      other->SetSpace(pile);
      AddToken(other.get());
    }
    spaces_.LayoutAllTokens();
    for (const Ref<UIToken>& token : tokens_) token->Show(false, nullptr, nullptr);
    controller->GetStateMachine()->HandleEvent(GameMachineBeginPlay);
  }

  // Half way from the hub to the first space the seed's first throw reaches.
  static int32_t PileSpace() {
    Random twin(kSeed, 0);
    const int32_t roll = static_cast<int32_t>(static_cast<uint32_t>(twin.NextInt()) % 6u) + 1;
    PathFinder* finder = GameController::GetPathFinder();
    std::vector<int32_t> targets;
    finder->FindTargets(TokenSpaces::kHub, roll, &targets);
    Ref<Path> path(new Path());
    if (!targets.empty()) finder->BuildPath(TokenSpaces::kHub, targets.front(), path.get());
    return path->Count() > 2 ? path->At(path->Count() / 2) : 1;
  }

  void AddToken(GamePlayer* player) {
    tokens_.emplace_back(new UIToken(player));
    tokenNode_->AddChild(tokens_.back().get());
  }

  static void OnShown(void* context, GameNode*) {
    auto* game = static_cast<PiecesGame*>(context);
    game->die_->Show();
    game->Tell("shown");
  }

  Ref<Scene> scene_;
  Ref<GameNode> tokenNode_;
  Ref<UIRoll> die_;
  std::vector<Ref<UIToken>> tokens_;
  BoardTokenSpaces spaces_;
};

HostGame* MakePiecesGame() { return new PiecesGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakePiecesGame)
