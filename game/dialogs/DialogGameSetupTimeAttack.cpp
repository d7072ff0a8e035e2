#include "game/dialogs/DialogGameSetupTimeAttack.h"

#include "core/profiles/PlayerStore.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PlayerList.h"
#include "rules/TurnState.h"

ORBQUIZ_DEFINE_CLASS_RECORD(DialogGameSetupTimeAttack, DialogOrbquiz)

int32_t ChosenDifficulty = -1;

namespace {

constexpr int32_t kTimeAttackMode = 1;
constexpr int32_t kWedgesNeeded = 6;

}  // namespace

DialogGameSetupTimeAttack::DialogGameSetupTimeAttack(PropertyNode* node) : DialogOrbquiz(node) {
  ChosenDifficulty = -1;
}

DialogGameSetupTimeAttack::~DialogGameSetupTimeAttack() = default;

Object* DialogGameSetupTimeAttack::Create(PropertyNode* node) {
  return new DialogGameSetupTimeAttack(node);
}

void DialogGameSetupTimeAttack::OnShow() {
  if (!bound_) {
    normalButton_ = BindComponent(kNormalButton, this, &DialogGameSetupTimeAttack::OnNormal);
    hardButton_ = BindComponent(kHardButton, this, &DialogGameSetupTimeAttack::OnHard);
    bound_ = true;
  }
  DialogOrbquiz::OnShow();
  FadeIn();
}

void DialogGameSetupTimeAttack::OnNormal(void* dialog, Object* /*button*/) { Choose(dialog, 0); }

void DialogGameSetupTimeAttack::OnHard(void* dialog, Object* /*button*/) { Choose(dialog, 1); }

void DialogGameSetupTimeAttack::Choose(void* dialog, int32_t difficulty) {
  auto* self = static_cast<DialogGameSetupTimeAttack*>(dialog);
  // The fade-out turns the widgets off, but both buttons may fire on one frame.
  if (self->IsClosing()) return;
  ChosenDifficulty = difficulty;
  FadeOut(self, self, &DialogGameSetupTimeAttack::StartTimeAttackGame);
}

void DialogGameSetupTimeAttack::StartTimeAttackGame(void* dialog, Dialog* /*self*/) {
  const int32_t difficulty = ChosenDifficulty;
  Dialog::CloseInCurrentScene(static_cast<Dialog*>(dialog));
  auto* scene = ObjectCast<SceneGame>(GetSceneGame());
  if (scene != nullptr) {
    scene->StartWhenUnpaused([difficulty] { BuildTimeAttackGame(difficulty); });
  } else {
    BuildTimeAttackGame(difficulty);
  }
}

bool DialogGameSetupTimeAttack::BuildTimeAttackGame(int32_t difficulty) {
  GameController* controller = GameController::Instance();
  PlayerStore* store = PlayerStore::Get();
  Player* profile = store != nullptr ? store->GetCurrentPlayer() : nullptr;
  if (controller == nullptr || profile == nullptr) return false;
  Ref<GameRules> rules(new GameRules());
  rules->mode = kTimeAttackMode;
  rules->difficulty = difficulty;
  rules->wedgesNeeded = kWedgesNeeded;
  rules->wedgeOnAnyQuestion = false;
  rules->exactHubRollRequired = false;
  Ref<TurnState> turn(new TurnState());
  Ref<PlayerList> players(new PlayerList());
  auto* vintar = ObjectCast<OrbquizVintarPlayer>(profile);
  const int32_t colour = vintar != nullptr ? vintar->GetColor() : OrbquizVintarPlayer::kNoColor;
  players->Add(new GamePlayer(profile->GetName(), colour));
  if (!controller->StartGame(rules.get(), turn.get(), players.get())) return false;
  if (UIBoard* board = UIBoard::Instance())
    board->AnimateShow(GetSceneGame(), &SceneGame::BeginPlay);
  return true;
}
