// A game library for the headless host's tests of a solitaire game of one or more
// players: the whole game, whose web edition only sets up time attack, with a solitaire
// game started through the rules engine in place of the time-attack set-up. The tutorial
// hints are switched off. Everything else - the throws, the walks, the turns passing, the
// category choice, the hub's wheel, the questions, the wedges, the bonus round and the
// level end - is the game screen's own, driven by the script's clicks.
//
// Parameters: "rolls", the die's value for each throw in order ("4,2,6"), whoever throws:
// while a player is to throw, the shared generator is seeded at every frame so that the
// next draw, the throw's, gives that value; "full", the throw (counted from 1) at whose
// start the player is given every wedge, so that the hub spins the wheel; "players", how
// many play (1 to 4: the profile's player, then guests); "wedges", the categories the
// first player holds from the start ("1,2,3"); "bonusseed", the seed the shared generator
// is given at every frame from a player's last wedge until the bonus round's first
// question, so that the round's draws do not depend on how long the wedge flew.
//
// What the test needs to know goes to the host as "input" notifications: "solitaire";
// "thrown <k> <space> <roll>" of turn k once the die has settled, then "target <k>
// <space> <x> <y>" for each space it reaches; "category <c> <x> <y>" for each button of
// the category choice once it shows; "answer <q> <p> <x> <y>" for each answer position p
// of question q once it can be answered, and "right <q> <p>"; "wheel <category>" once the
// hub's wheel has picked; "bonus <c0> ... <c4>" (the bonus round's categories) and "start
// <x> <y>" (its start button) once the round opens, its questions told as the others are;
// "over <right> <wrong> <timeouts> <score>" of each player, in turn order, when the game is
// over.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/crypto/Random.h"
#include "game/dialogs/DialogBonus.h"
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
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PathFinder.h"
#include "rules/PlayerList.h"
#include "rules/QuestionState.h"
#include "rules/TurnState.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/Button.h"
#include "ui/Scene.h"

namespace {

constexpr const char* kBonusDialog = "DIALOG_BONUS";
constexpr int32_t kMostPlayers = 4;
// The players beside the profile's, in turn order.
constexpr const char* kGuestNames[kMostPlayers - 1] = {"Guest", "Guest 2", "Guest 3"};

class SolitaireGame final : public SolitaireTestGame {
 public:
  void OnGameOver(GameEvent* /*event*/) override {
    GameController* controller = GameController::Instance();
    if (controller == nullptr || controller->GetPlayers() == nullptr) return;
    for (const Ref<GamePlayer>& player : controller->GetPlayers()->Players())
      TellResults(player.get());
  }

 private:
  PlayerList* StartGame(GameController* controller, OrbquizVintarPlayer* profile) override {
    std::vector<std::pair<std::string, int32_t>> players = {
        {profile->GetName(), profile->GetColor()}};
    const int32_t count =
        std::clamp(std::stoi(GetStringParameter("players", "1")), 1, kMostPlayers);
    for (int32_t guest = 0; guest + 1 < count; ++guest)
      players.emplace_back(kGuestNames[guest], GamePlayer::kNoColor);
    PlayerList* list = StartRulesGame(controller, SixWedgeRules(GameModeSolitaire).get(), players);
    if (list == nullptr) return nullptr;
    for (int32_t category : ParseList(GetStringParameter("wedges", "")))
      list->At(0)->SetWedge(category, true);
    return list;
  }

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
    // The flying wedge's sparkles draw from the shared generator for as long as it flies,
    // which in a real window depends on the pace of the frames.
    const std::string bonusSeed = GetStringParameter("bonusseed", "");
    if (!bonusSeed.empty() && player != nullptr && state != PlayerRoll && player->HasAllWedges() &&
        !bonusAsked_)
      Random::Global()->SetSeed(static_cast<uint32_t>(std::stoul(bonusSeed)), 0);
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
    TellBonusRound(scene);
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

  void TellBonusRound(SceneGame* scene) {
    auto* bonus = ObjectCast<DialogBonus>(Scene::FindDialog(scene, kBonusDialog));
    if (bonus == nullptr || bonusTold_ || !Scene::IsDialogVisible(scene, kBonusDialog)) return;
    bonusTold_ = true;
    std::string text = "bonus";
    for (int32_t category : bonus->GetCategories()) text += " " + std::to_string(category);
    Tell(text);
    Tell("start " + CentreOf(bonus->GetStartButton()));
  }

  void TellQuestion(SceneGame* scene) {
    // Each question once: a right answer that wins a wedge leaves the clock's flag set.
    if (!QuestionTimeRunning || CurrentQuestion.get() == nullptr ||
        CurrentQuestion.get() == toldQuestion_)
      return;
    const bool bonus = Scene::IsDialogVisible(scene, kBonusDialog);
    auto* question = ObjectCast<DialogQuestion>(Scene::FindDialog(
        scene, bonus ? kBonusDialog : SceneGame::QuestionDialogName(GameModeSolitaire)));
    if (question == nullptr) return;
    toldQuestion_ = CurrentQuestion.get();
    bonusAsked_ = bonusAsked_ || bonus;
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
  bool bonusTold_ = false;
  // Once the bonus round has asked, its draws go on from the seed.
  bool bonusAsked_ = false;
};

HostGame* MakeSolitaireGame() { return new SolitaireGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeSolitaireGame)
