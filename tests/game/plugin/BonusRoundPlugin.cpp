// A game library for the headless host's test of the bonus round: the whole game, whose
// web edition only sets up time attack, with a solitaire game of two players started
// through the rules engine in place of the time-attack set-up. Once play has begun the
// first player holds every wedge and the rules announce the bonus round, which the
// game screen opens (this library opens "DIALOG_BONUS" itself, as the screen does, when
// the screen has not within a frame). The tutorial hints are switched off.
//
// Parameters: "seed" seeds the game's shared generator just before the bonus round's
// dialog is made, so that its categories and answer orders are known to the test;
// "difficulty" (0 normal, 1 hard) the game's.
//
// What the test needs to know goes to the host as "input" notifications: "solitaire",
// "bonus <c0> ... <c4>" (the round's categories), "start <x> <y>" (the start button's
// centre), "answer <k> <p> <x> <y>" for each answer position p of question k once it
// can be answered, "right <k> <p>" (the position of its right answer), and "over <right>
// <wrong> <timeouts> <score>" of the first player when the game is over.

#include <cstdint>
#include <string>

#include "core/crypto/Random.h"
#include "game/dialogs/DialogBonus.h"
#include "game/scenes/SceneGame.h"
#include "platform/HostGameExports.h"
#include "rules/GameController.h"
#include "rules/GameEvent.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PlayerList.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/Button.h"
#include "ui/Scene.h"

namespace {

constexpr const char* kBonusDialog = "DIALOG_BONUS";
constexpr const char* kGuestName = "Guest";

class BonusRoundGame final : public SolitaireTestGame {
 public:
  void OnBonusRound(GameEvent* /*event*/) override { bonusAnnounced_ = true; }

  void OnGameOver(GameEvent* /*event*/) override {
    GameController* controller = GameController::Instance();
    if (GamePlayer* first = controller != nullptr ? controller->GetPlayers()->At(0) : nullptr)
      TellResults(first);
  }

 private:
  PlayerList* StartGame(GameController* controller, OrbquizVintarPlayer* profile) override {
    Ref<GameRules> rules = SixWedgeRules(GameModeSolitaire);
    rules->difficulty = std::stoi(GetStringParameter("difficulty", "0"));
    PlayerList* players = StartRulesGame(
        controller, rules.get(),
        {{profile->GetName(), profile->GetColor()}, {kGuestName, GamePlayer::kNoColor}});
    if (players == nullptr) return nullptr;
    // The guest has won a little on the way.
    players->At(1)->SetWedge(2, true);
    players->At(1)->SetWedge(5, true);
    return players;
  }

  void AfterPlayFrame() override {
    if (!announced_) {
      announced_ = AnnounceBonusRound();
    } else {
      FollowBonusRound();
    }
  }

  // Once the first player's turn has begun, it holds every wedge and the rules
  // announce the bonus round.
  bool AnnounceBonusRound() {
    GameController* controller = GameController::Instance();
    GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
    if (player == nullptr || controller->GetStateMachine()->GetState() != GameStatePlaying ||
        player->GetStateMachine()->GetState() != PlayerRoll)
      return false;
    GiveEveryWedge(player);
    Random::Global()->SetSeed(static_cast<uint32_t>(std::stoul(GetStringParameter("seed", "1"))),
                              0);
    controller->GetStateMachine()->HandleEvent(GameMachineBonusRound);
    return true;
  }

  void FollowBonusRound() {
    SceneGame* scene = CurrentGameScreen();
    if (scene == nullptr) return;
    if (bonusAnnounced_ && ++framesSinceAnnounced_ == 2 &&
        !Scene::IsDialogVisible(scene, kBonusDialog))
      OpenBonusRound(scene);
    auto* bonus = ObjectCast<DialogBonus>(Scene::FindDialog(scene, kBonusDialog));
    if (bonus == nullptr) return;
    if (!toldCategories_) {
      std::string text = "bonus";
      for (int32_t category : bonus->GetCategories()) text += " " + std::to_string(category);
      Tell(text);
      if (Button* start = bonus->GetStartButton()) Tell("start " + CentreOf(start));
      toldCategories_ = true;
    }
    if (QuestionTimeRunning && bonus->GetQuestionNumber() != toldQuestion_) {
      toldQuestion_ = bonus->GetQuestionNumber();
      const std::string k = std::to_string(toldQuestion_);
      for (int32_t p = 0; p < DialogQuestion::kPositions; ++p) {
        Button* button = bonus->GetAnswerButton(p);
        Tell("answer " + k + " " + std::to_string(p) + " " + CentreOf(button));
      }
      Tell("right " + k + " " + std::to_string(bonus->GetRightPosition()));
    }
  }

  // As the game screen opens the round: exclusive, the players' panels live, no die.
  static void OpenBonusRound(SceneGame* scene) {
    Dialog* dialog = Scene::GetDialog(scene, kBonusDialog, true);
    if (dialog == nullptr) return;
    Scene::ShowDialog(scene, dialog);
    if (GameNode* panels = scene->GetPlayerLayer()) panels->SetSuspended(false);
    if (GameNode* die = scene->GetDie()) die->SetVisible(false);
  }

  bool announced_ = false;
  bool bonusAnnounced_ = false;
  int framesSinceAnnounced_ = 0;
  bool toldCategories_ = false;
  int32_t toldQuestion_ = -1;
};

HostGame* MakeBonusRoundGame() { return new BonusRoundGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeBonusRoundGame)
