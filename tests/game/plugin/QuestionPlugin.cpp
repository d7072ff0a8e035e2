// A game library for the headless host's tests of the question box: the game's board
// with the time-attack question box opened over it for the one player of a time-attack
// game, all from the game's own media.dat, constants and definitions in the build folder.
//
// When the answers go live the library tells the host where each answer's button stands
// ("answer <position> <x> <y> right|wrong"), and when the box has gone, what the player
// was handed ("result <kind> <score>", player event 38).
//
// Parameters: "question" picks the question ("four" by default; "three" with an unused
// slot; "long", a question and answers too long for their boxes; "plain", without a
// category), "category" its category (2), "difficulty" the game's (0), "space" the
// player's space (6, a wedge space), "streak" the right answers before this one (0).

#include <string>
#include <vector>

#include "core/CoreClasses.h"
#include "core/crypto/Random.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/PropertyFile.h"
#include "game/GameClasses.h"
#include "game/dialogs/DialogQuestionTimeAttack.h"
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
#include "rules/GameStateMachine.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PlayerEvent.h"
#include "rules/PlayerList.h"
#include "rules/PlayerListener.h"
#include "rules/RulesClasses.h"
#include "rules/TuningConstants.h"
#include "rules/TurnState.h"
#include "ui/Button.h"
#include "ui/DialogStore.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"
#include "ui/UiClasses.h"

namespace {

constexpr uint32_t kResourceWaitMs = 20000;
const std::string kBuild = ORBQUIZ_BINARY_DIR;
constexpr const char* kBox = "DIALOG_QUESTION_TIMEATTACK";

Ref<Question> MakeQuestion(const std::string& kind, int32_t category) {
  if (kind == "plain") category = -1;
  std::u16string text = u"Which river flows through the most capital cities?";
  std::vector<std::u16string> answers = {u"The Danube", u"The Rhine", u"The Nile", u"The Volga"};
  if (kind == "three") answers[3] = u".";
  if (kind == "long") {
    text =
        u"Of all the long questions a careful writer of a quiz could ever put to a player "
        u"who reads every word, which one keeps going well past the point where the band "
        u"for the question ends, and on and on, so that it must be shrunk and, when even "
        u"the smallest font will not do, cut short before it spills over the answers?";
    answers = {u"An answer long enough to need two lines at the largest size of the answers",
               u"Short",
               u"A third answer that goes on and on and on and on and on and on and on and on "
               u"and on and on and on, far too long for its button",
               u"Four"};
  }
  Ref<Question> question(new Question(1, text, category));
  for (const std::u16string& answer : answers) question->AddAnswer(answer);
  return question;
}

class QuestionGame final : public HostGame, public PlayerListener {
 public:
  ~QuestionGame() override {
    ReleaseFrameTimer();
    if (SceneManager* manager = SceneManager::Instance()) {
      if (Scene* scene = manager->GetCurrentScene()) {
        if (Dialog* box = Scene::FindDialog(scene, kBox)) {
          const Ref<Dialog> keep(box);
          Scene::HideDialog(scene, box);
          Scene::RemoveDialog(scene, kBox);
        }
        scene->OnHide();
      }
    }
    CurrentQuestion = nullptr;
    UIBoard::ReleaseInstance();
    SceneManager::ReleaseInstance();
    if (GameEventBus* bus = GameEventBus::Instance()) bus->RemovePlayerListener(this);
    GameController::ReleaseInstance();
    GameEventBus::ReleaseInstance();
    PlayerStore::ReleaseInstance();
    DialogStore::ReleaseInstance();
    if (GameWindow* window = TheGameWindow()) window->Shutdown();
    ReleaseGameWindow();
    ResourceManager::Shutdown();
    MediaArchive::ReleaseInstance();
    Random::ReleaseGlobal();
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
    // The same order of the answers on every run.
    Random::CreateGlobal()->SetSeed(7, 0);
    PlayerStore::Create("", false);
    Ref<OrbquizVintarPlayer> profile(new OrbquizVintarPlayer(std::string("Ada")));
    PlayerStore::Get()->AddPlayer(profile.get());
    PlayerStore::Get()->SetCurrentPlayer(profile.get());
    SceneManager* manager = SceneManager::Create();
    scene_ = new Scene(nullptr);
    manager->AddScene("SCENE_GAME", scene_.get());
    manager->SetNextScene(scene_.get());
    manager->Update(0);
    StartGame();
    ShowBackground(scene_->GetRoot(), width, height);
    UIBoard* board = UIBoard::Create();
    scene_->GetRoot()->AddChild(board);
    board->GetBoardPicture()->SetVisible(true);
    board->GetBoardEdges()->SetVisible(true);
    OpenBox();
    FrameTimer* timer = FrameTimer::Create();
    timer->SetFrameRate(60, 16);
    timer->AddTask(manager);
    timer->AddTask(TheGameWindow());
    return true;
  }

  void Frame() override {
    TheFrameTimer()->Step();
    if (QuestionTimeRunning && !told_) TellAnswers();
  }

  void OnAnswerResult(PlayerEvent* event) override {
    auto* data = static_cast<PlayerEventData*>(event);
    Tell("result " + std::to_string(data->ResultKind()) + " " + std::to_string(data->Score()));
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

  void StartGame() {
    GameEventBus::Create()->AddPlayerListener(this);
    GameController* controller = GameController::Create();
    Ref<GameRules> rules(new GameRules());
    rules->mode = GameModeTimeAttack;
    rules->difficulty = std::stoi(GetStringParameter("difficulty", "0"));
    rules->wedgesNeeded = 6;
    Ref<PlayerList> players(new PlayerList());
    players->Add(new GamePlayer("Ada", 0));
    controller->StartGame(rules.get(), Ref<TurnState>(new TurnState()).get(), players.get());
    controller->GetStateMachine()->HandleEvent(GameMachineBeginPlay);
    GamePlayer* player = controller->GetCurrentPlayer();
    player->SetSpace(std::stoi(GetStringParameter("space", "6")));
    // A streak of right answers before this question, which multiplies its score.
    for (int i = std::stoi(GetStringParameter("streak", "0")); i > 0; --i)
      player->CountAnswer(AnswerRight, 0);
    player->GetStateMachine()->SetState(PlayerAnswering);
  }

  void OpenBox() {
    auto* box = ObjectCast<DialogQuestionTimeAttack>(Scene::GetDialog(scene_.get(), kBox, true));
    if (box == nullptr) return;
    box_ = box;
    CurrentQuestion = MakeQuestion(GetStringParameter("question", "four"),
                                   std::stoi(GetStringParameter("category", "2")));
    Scene::ShowDialog(scene_.get(), box);
  }

  void TellAnswers() {
    told_ = true;
    for (int i = 0; i < DialogQuestion::AnswerCount(); ++i) {
      Button* button = box_->GetAnswerButton(i);
      if (!button->IsVisible()) continue;
      const int32_t x = button->GetAbsoluteX() + button->GetWidth() / 2;
      const int32_t y = button->GetAbsoluteY();
      Tell("answer " + std::to_string(i) + " " + std::to_string(x) + " " + std::to_string(y) +
           (i == box_->GetRightPosition() ? " right" : " wrong"));
    }
  }

  void Tell(const std::string& text) { GetHostInterface()->CallHost("input", text.c_str()); }

  // The house's night blue under the board, as behind the game screen.
  void ShowBackground(GameNode* root, int32_t width, int32_t height) {
    Ref<Surface32> picture(CreateSurface32(width, height));
    picture->SetUsesAlpha(false);
    auto* pixels = static_cast<uint32_t*>(picture->GetPixels());
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) pixels[picture->PixelIndex(x, y)] = 0xFF1B2B57u;
    root->AddChild(new Sprite(0, 0, picture.get()));
  }

  Ref<PropertyFile> constants_;
  Ref<Scene> scene_;
  // The scene's table keeps it until it closes.
  DialogQuestionTimeAttack* box_ = nullptr;
  bool told_ = false;
};

HostGame* MakeQuestionGame() { return new QuestionGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeQuestionGame)
