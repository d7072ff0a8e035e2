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
#include "game/OrbquizGame.h"
#include "game/dialogs/DialogBonus.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIPlayer.h"
#include "platform/HostGameExports.h"
#include "rules/GameController.h"
#include "rules/GameEvent.h"
#include "rules/GameEventBus.h"
#include "rules/GameListener.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PlayerList.h"
#include "rules/QuestionDealer.h"
#include "tests/game/plugin/GameTestLibrary.h"
#include "ui/Button.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

constexpr const char* kSetUpDialog = "DIALOG_GAMESETUPTIMEATTACK";
constexpr const char* kBonusDialog = "DIALOG_BONUS";
constexpr const char* kGuestName = "Guest";

// The window point in the middle of the sprite, wherever its anchor sits.
std::string Centre(const Sprite* sprite) {
  return std::to_string(sprite->GetAbsoluteX() - sprite->AnchorPixelX() + sprite->GetWidth() / 2) +
         " " +
         std::to_string(sprite->GetAbsoluteY() - sprite->AnchorPixelY() + sprite->GetHeight() / 2);
}

class BonusRoundGame final : public OrbquizGame, public GameListener {
 public:
  ~BonusRoundGame() override {
    if (GameEventBus* bus = GameEventBus::Instance()) bus->RemoveGameListener(this);
  }

  void Frame() override {
    OrbquizGame::Frame();
    switch (stage_) {
      case Stage::kHints:
        if (SwitchHintsOff()) stage_ = Stage::kSetUp;
        break;
      case Stage::kSetUp:
        if (ReplaceSetUp()) stage_ = Stage::kPlay;
        break;
      case Stage::kPlay:
        if (AnnounceBonusRound()) stage_ = Stage::kBonus;
        break;
      case Stage::kBonus:
        FollowBonusRound();
        break;
    }
  }

  void OnBonusRound(GameEvent* /*event*/) override { bonusAnnounced_ = true; }

  void OnGameOver(GameEvent* /*event*/) override {
    GameController* controller = GameController::Instance();
    GamePlayer* first = controller != nullptr ? controller->GetPlayers()->At(0) : nullptr;
    if (first == nullptr) return;
    Tell("over " + std::to_string(first->GetRightAnswers()) + " " +
         std::to_string(first->GetWrongAnswers()) + " " + std::to_string(first->GetTimeOuts()) +
         " " + std::to_string(first->GetTotalScore()));
  }

 private:
  enum class Stage { kHints, kSetUp, kPlay, kBonus };

  void Tell(const std::string& text) { NotifyHost("input", text); }

  static SceneGame* CurrentGameScreen() {
    SceneManager* manager = SceneManager::Instance();
    Scene* current = manager != nullptr ? manager->GetCurrentScene() : nullptr;
    return current != nullptr && current == GetSceneGame() ? ObjectCast<SceneGame>(current)
                                                           : nullptr;
  }

  // The profile exists once start-up has read the player store.
  static bool SwitchHintsOff() {
    OrbquizVintarPlayer* profile = QuestionDealer::CurrentProfile();
    if (profile == nullptr) return false;
    profile->SetAllHints(false);
    return true;
  }

  bool ReplaceSetUp() {
    SceneGame* scene = CurrentGameScreen();
    if (scene == nullptr || !Scene::IsDialogVisible(scene, kSetUpDialog)) return false;
    Dialog::CloseInCurrentScene(Scene::FindDialog(scene, kSetUpDialog));
    scene->StartWhenUnpaused([this] { StartSolitaireGame(); });
    return true;
  }

  void StartSolitaireGame() {
    GameController* controller = GameController::Instance();
    OrbquizVintarPlayer* profile = QuestionDealer::CurrentProfile();
    if (controller == nullptr || profile == nullptr) return;
    Ref<GameRules> rules = SixWedgeRules(GameModeSolitaire);
    rules->difficulty = std::stoi(GetStringParameter("difficulty", "0"));
    PlayerList* players = StartRulesGame(
        controller, rules.get(),
        {{profile->GetName(), profile->GetColor()}, {kGuestName, GamePlayer::kNoColor}});
    if (players == nullptr) return;
    // The guest has won a little on the way.
    players->At(1)->SetWedge(2, true);
    players->At(1)->SetWedge(5, true);
    GameEventBus::Instance()->AddGameListener(this);
    if (UIBoard* board = UIBoard::Instance())
      board->AnimateShow(GetSceneGame(), &SceneGame::BeginPlay);
    Tell("solitaire");
  }

  // Once the first player's turn has begun, it holds every wedge and the rules
  // announce the bonus round.
  bool AnnounceBonusRound() {
    GameController* controller = GameController::Instance();
    GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
    if (player == nullptr || controller->GetStateMachine()->GetState() != GameStatePlaying ||
        player->GetStateMachine()->GetState() != PlayerRoll)
      return false;
    for (int32_t category = 0; category < GamePlayer::kCategories; ++category)
      player->SetWedge(category, true);
    if (SceneGame* scene = CurrentGameScreen()) {
      if (UIPlayer* panel = scene->FindPlayerPanel(player->GetName())) panel->RefreshStatus();
    }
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
      if (Button* start = bonus->GetStartButton()) Tell("start " + Centre(start));
      toldCategories_ = true;
    }
    if (QuestionTimeRunning && bonus->GetQuestionNumber() != toldQuestion_) {
      toldQuestion_ = bonus->GetQuestionNumber();
      const std::string k = std::to_string(toldQuestion_);
      for (int32_t p = 0; p < DialogQuestion::kPositions; ++p) {
        Button* button = bonus->GetAnswerButton(p);
        Tell("answer " + k + " " + std::to_string(p) + " " + Centre(button));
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

  Stage stage_ = Stage::kHints;
  bool bonusAnnounced_ = false;
  int framesSinceAnnounced_ = 0;
  bool toldCategories_ = false;
  int32_t toldQuestion_ = -1;
};

HostGame* MakeBonusRoundGame() { return new BonusRoundGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeBonusRoundGame)
