// A game library for the headless host's test of a solitaire game of one player: the
// whole game, whose web edition only sets up time attack, with a solitaire game started
// through the rules engine in place of the time-attack set-up. The tutorial hints are
// switched off. Everything else - the throws, the walks, the category choice, the hub's
// wheel, the questions, the wedges and the level end - is the game screen's own, driven by
// the script's clicks.
//
// Parameters: "rolls", the die's value for each turn in order ("4,2,6"): while the
// player is to throw, the shared generator is seeded at every frame so that the next draw,
// the throw's, gives that value; "full", the turn (counted from 1) at whose start the
// player is given every wedge, so that the hub spins the wheel.
//
// What the test needs to know goes to the host as "input" notifications: "solitaire";
// "thrown <k> <space> <roll>" of turn k once the die has settled, then "target <k>
// <space> <x> <y>" for each space it reaches; "category <c> <x> <y>" for each button of
// the category choice once it shows; "answer <q> <p> <x> <y>" for each answer position p
// of question q once it can be answered, and "right <q> <p>"; "wheel <category>" once the
// hub's wheel has picked; "over <right> <wrong> <timeouts> <score>" when the game is over.

#include <cstdint>
#include <string>
#include <vector>

#include "game/dialogs/DialogCategory.h"
#include "game/dialogs/DialogQuestion.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIPosition.h"
#include "platform/HostGameExports.h"
#include "rules/GameController.h"
#include "rules/GameEvent.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PathFinder.h"
#include "rules/QuestionState.h"
#include "rules/TurnState.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/Button.h"
#include "ui/Scene.h"

namespace {

class SolitaireGame final : public SolitaireTestGame {
 public:
  void OnGameOver(GameEvent* /*event*/) override {
    if (GamePlayer* player = Player()) TellResults(player);
  }

 private:
  static GamePlayer* Player() {
    GameController* controller = GameController::Instance();
    return controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
  }

  static int32_t StateOf(const GamePlayer* player) {
    return player != nullptr && player->GetStateMachine() != nullptr
               ? player->GetStateMachine()->GetState()
               : -1;
  }

  // While the player is to throw, the next draw is the planned throw's.
  void BeforePlayFrame() override {
    GamePlayer* player = Player();
    const int32_t state = StateOf(player);
    if (state == PlayerRoll && state != lastState_) StartTurn(player);
    lastState_ = state;
    const std::vector<int32_t> rolls = ParseList(GetStringParameter("rolls", ""));
    if (state == PlayerRoll && turn_ >= 1 && turn_ <= static_cast<int32_t>(rolls.size()))
      SeedForRoll(rolls[static_cast<size_t>(turn_ - 1)]);
  }

  void StartTurn(GamePlayer* player) {
    ++turn_;
    told_ = false;
    if (turn_ == std::stoi(GetStringParameter("full", "0"))) GiveEveryWedge(player);
  }

  void AfterPlayFrame() override {
    SceneGame* scene = CurrentGameScreen();
    GamePlayer* player = Player();
    if (scene == nullptr || player == nullptr) return;
    if (StateOf(player) == PlayerRolling && !told_) TellTargets(player);
    TellCategories(scene);
    TellQuestion(scene);
    TellWheel();
  }

  void TellTargets(GamePlayer* player) {
    GameController* controller = GameController::Instance();
    PathFinder* finder = GameController::GetPathFinder();
    UIBoard* board = UIBoard::Instance();
    const int32_t roll =
        controller->GetTurnState() != nullptr ? controller->GetTurnState()->roll : -1;
    if (finder == nullptr || board == nullptr || roll < 1) return;
    told_ = true;
    const std::string k = std::to_string(turn_);
    Tell("thrown " + k + " " + std::to_string(player->GetSpace()) + " " + std::to_string(roll));
    std::vector<int32_t> targets;
    finder->FindTargets(player->GetSpace(), roll, &targets);
    for (int32_t target : targets) {
      const UIPosition* space = board->GetSpace(target);
      if (space == nullptr) continue;
      Tell("target " + k + " " + std::to_string(target) + " " +
           std::to_string(space->GetCenterX()) + " " + std::to_string(space->GetCenterY()));
    }
  }

  void TellCategories(SceneGame* scene) {
    const bool shown = Scene::IsDialogVisible(scene, SceneGame::kCategoryDialog);
    if (shown && !categoriesTold_) {
      auto* dialog =
          ObjectCast<DialogCategory>(Scene::FindDialog(scene, SceneGame::kCategoryDialog));
      if (dialog == nullptr) return;
      for (int32_t c = 0; c < DialogCategory::kCategories; ++c)
        Tell("category " + std::to_string(c) + " " +
             CentreOf(ObjectCast<Sprite>(dialog->GetButton(c))));
    }
    categoriesTold_ = shown;
  }

  void TellQuestion(SceneGame* scene) {
    // Each question once: a right answer that wins a wedge leaves the clock's flag set.
    if (!QuestionTimeRunning || CurrentQuestion.get() == nullptr ||
        CurrentQuestion.get() == toldQuestion_)
      return;
    auto* question = ObjectCast<DialogQuestion>(
        Scene::FindDialog(scene, SceneGame::QuestionDialogName(GameModeSolitaire)));
    if (question == nullptr) return;
    toldQuestion_ = CurrentQuestion.get();
    const std::string q = std::to_string(++question_);
    for (int32_t p = 0; p < DialogQuestion::kPositions; ++p)
      Tell("answer " + q + " " + std::to_string(p) + " " + CentreOf(question->GetAnswerButton(p)));
    Tell("right " + q + " " + std::to_string(question->GetRightPosition()));
  }

  void TellWheel() {
    UIBoard* board = UIBoard::Instance();
    const bool picked = board != nullptr && board->GetWheelRan() && !board->IsWheelPending();
    if (picked && !wheelTold_) Tell("wheel " + std::to_string(board->GetWheelCategory()));
    wheelTold_ = picked;
  }

  int32_t lastState_ = -1;
  int32_t turn_ = 0;
  int32_t question_ = 0;
  bool told_ = false;
  bool categoriesTold_ = false;
  const Question* toldQuestion_ = nullptr;
  bool wheelTold_ = false;
};

HostGame* MakeSolitaireGame() { return new SolitaireGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeSolitaireGame)
