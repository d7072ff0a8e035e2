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

#include "core/crypto/Random.h"
#include "core/profiles/PlayerStore.h"
#include "game/dialogs/DialogQuestionTimeAttack.h"
#include "game/scenes/UIBoard.h"
#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PlayerEvent.h"
#include "rules/PlayerListener.h"
#include "tests/game/plugin/BuildMedia.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/Button.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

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

class QuestionGame final : public GameTestLibrary, public PlayerListener {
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
      }
    }
    UIBoard::ReleaseInstance();
    // The scene's last clean-up, on its way out in the release, hands the box's result
    // to the player: the library still hears it, and the bus goes with the release.
    ReleaseMedia();
    CurrentQuestion = nullptr;
  }

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    if (!OpenOnGameScreenMedia(host, window, name, width, height)) return false;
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
    AddNightBackground(scene_->GetRoot(), width, height);
    AddBuiltBoard(scene_->GetRoot());
    OpenBox();
    StartFrames(manager);
    return true;
  }

  void Frame() override {
    GameTestLibrary::Frame();
    if (QuestionTimeRunning && !told_) TellAnswers();
  }

  void OnAnswerResult(PlayerEvent* event) override {
    auto* data = static_cast<PlayerEventData*>(event);
    Tell("result " + std::to_string(data->ResultKind()) + " " + std::to_string(data->Score()));
  }

 private:
  void StartGame() {
    GameEventBus::Create()->AddPlayerListener(this);
    GameController* controller = GameController::Create();
    Ref<GameRules> rules = SixWedgeRules(GameModeTimeAttack);
    rules->difficulty = std::stoi(GetStringParameter("difficulty", "0"));
    StartRulesGame(controller, rules.get(), {{"Ada", 0}});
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

  Ref<Scene> scene_;
  // The scene's table keeps it until it closes.
  DialogQuestionTimeAttack* box_ = nullptr;
  bool told_ = false;
};

HostGame* MakeQuestionGame() { return new QuestionGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeQuestionGame)
