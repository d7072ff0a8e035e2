#include "game/dialogs/DialogCategory.h"

#include <string>

#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "rules/TurnState.h"

ORBQUIZ_DEFINE_CLASS_RECORD(DialogCategory, DialogOrbquiz)

int32_t ChosenCategory = -1;

namespace {

GameNode* Indexed(const std::array<GameNode*, DialogCategory::kCategories>& nodes,
                  int32_t category) {
  if (category < 0 || category >= DialogCategory::kCategories) return nullptr;
  return nodes[static_cast<size_t>(category)];
}

}  // namespace

DialogCategory::DialogCategory(PropertyNode* node) : DialogOrbquiz(node) {
  for (int32_t n = 0; n < kCategories; ++n) {
    buttons_[static_cast<size_t>(n)] =
        BindComponent(kButtonPrefix + std::to_string(n), this, &DialogCategory::OnCategoryButton);
  }
  ChosenCategory = -1;
  ShowMissingWedges();
}

DialogCategory::~DialogCategory() = default;

Object* DialogCategory::Create(PropertyNode* node) { return new DialogCategory(node); }

void DialogCategory::ShowMissingWedges() {
  GameController* controller = GameController::Instance();
  GameRules* rules = controller != nullptr ? controller->GetRules() : nullptr;
  if (rules == nullptr || !rules->wedgeOnAnyQuestion) return;
  TurnState* turn = controller->GetTurnState();
  PlayerList* players = controller->GetPlayers();
  GamePlayer* player =
      turn != nullptr && players != nullptr ? players->At(turn->currentPlayer) : nullptr;
  for (int32_t n = 0; n < kCategories; ++n) {
    const auto i = static_cast<size_t>(n);
    leftWedges_[i] = FindComponent(kLeftWedgePrefix + std::to_string(n));
    rightWedges_[i] = FindComponent(kRightWedgePrefix + std::to_string(n));
    const bool missing = player == nullptr || !player->HasWedge(n);
    for (GameNode* wedge : {leftWedges_[i], rightWedges_[i]}) {
      if (wedge != nullptr) wedge->SetVisible(missing);
    }
  }
}

void DialogCategory::OnShow() {
  DialogOrbquiz::OnShow();
  FadeIn();
}

void DialogCategory::OnCategoryButton(void* dialog, Object* button) {
  auto* self = static_cast<DialogCategory*>(dialog);
  // The fade-out turns the widgets off, but two buttons may fire on one frame.
  if (self->IsClosing()) return;
  for (int32_t n = 0; n < kCategories; ++n) {
    GameNode* bound = self->buttons_[static_cast<size_t>(n)];
    if (bound == nullptr || static_cast<Object*>(bound) != button) continue;
    ChosenCategory = n;
    FadeOut(self, self, &DialogCategory::OnChosen);
    return;
  }
}

void DialogCategory::OnChosen(void* dialog, Dialog* /*self*/) {
  Dialog::CloseInCurrentScene(static_cast<Dialog*>(dialog));
  // Told outside the scene's clean-up walk, and only after a choice: the question that
  // follows reads ChosenCategory.
  GameController* controller = GameController::Instance();
  GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
  if (player != nullptr && player->GetStateMachine() != nullptr)
    player->GetStateMachine()->HandleEvent(PlayerCategoryChosen);
}

GameNode* DialogCategory::GetButton(int32_t category) const { return Indexed(buttons_, category); }

GameNode* DialogCategory::GetLeftWedge(int32_t category) const {
  return Indexed(leftWedges_, category);
}

GameNode* DialogCategory::GetRightWedge(int32_t category) const {
  return Indexed(rightWedges_, category);
}
