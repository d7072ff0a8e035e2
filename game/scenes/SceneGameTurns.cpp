// The game screen's turn flow: it follows the rules engine's events and shows them. The
// rules decide everything; the screen only asks the path finder again which spaces a
// click may choose.

#include <algorithm>
#include <string>

#include "core/properties/GlobalVariables.h"
#include "core/resources/ResourceManager.h"
#include "core/scene/ModifierWait.h"
#include "core/text/Text.h"
#include "game/dialogs/GameDialogSupport.h"
#include "game/scenes/GameSound.h"
#include "game/scenes/PanelColumn.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIFlags.h"
#include "game/scenes/UIPlayer.h"
#include "game/scenes/UIPosition.h"
#include "game/scenes/UIRoll.h"
#include "game/scenes/UIToken.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Surface32.h"
#include "portal/PortalServices.h"
#include "rules/Board.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/Path.h"
#include "rules/PathFinder.h"
#include "rules/PlayerList.h"
#include "rules/PlayerStateMachine.h"
#include "rules/PositionData.h"
#include "rules/TuningConstants.h"
#include "rules/TurnState.h"
#include "ui/Button.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierCallback.h"
#include "ui/ModifierPulse.h"
#include "ui/ModifierSound.h"
#include "ui/ModifierVisibility.h"
#include "ui/Scene.h"

namespace {

// Shows the rules engine's events on the screen and passes the player's clicks back to it. At the
// start the tokens and panels appear one after another, and then StartPlay sends the event that
// begins play. A turn then goes from the roll prompt through the path dots and the clicked move to
// the arrival, and PassTurn hands over to the next player. Steps that must wait are queued on a
// layer as a blocking wait followed by a callback, so suspending the layer holds the step as well.
// Pause and resume switch the same set of layers and dialogs.
constexpr const char* kSounds = "sounds";
constexpr const char* kRollStatus = "TEXT_STATUS_ROLL";
constexpr int32_t kAlphaChannel = 0;
constexpr int32_t kPresentWaitMs = 500;
// Long enough for the ending turn's highlight to fade (450 ms) before the next one lights.
constexpr int32_t kTurnChangeMs = 600;
constexpr int32_t kFadeMs = 2000;
// These are compared with what the state machines' GetState returns and must match it: the next
// four values belong to the player's machine, the last one to the game's.
constexpr int32_t kPlayerStateRoll = 0;
constexpr int32_t kPlayerStateChooseDestination = 2;
constexpr int32_t kPlayerStateChooseCategory = 3;
constexpr int32_t kPlayerStateAnswering = 4;
constexpr int32_t kGameStatePlaying = 2;
// The dialogs a pause freezes, each with the field that holds it.
constexpr const char* kFrozenDialogs[4] = {"DIALOG_QUESTION_CUSTOM", "DIALOG_QUESTION_TIMEATTACK",
                                           "DIALOG_BONUS", "DIALOG_CATEGORY"};

// Adds the blocking bit and keeps the other options. Modifiers queued behind a blocking one wait
// until it is done. The modifier is returned so that the call can stand inside AddModifier.
template <typename T>
T* Blocking(T* modifier) {
  modifier->SetOptions(modifier->GetOptions() | Modifier::kBlocking);
  return modifier;
}

UIRoll* AsDie(GameNode* node) { return ObjectCast<UIRoll>(node); }

GamePlayer* CurrentPlayer() {
  GameController* controller = GameController::Instance();
  return controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
}

// Once this is true, callers use the rules, the turn state and the player list without checking
// them again. It says nothing about the board or the state machine.
bool GameRunning(GameController* controller) {
  return controller != nullptr && controller->GetRules() != nullptr &&
         controller->GetTurnState() != nullptr && controller->GetPlayers() != nullptr;
}

// The -1 equals none of the player states above, so a caller comparing against them does nothing.
int32_t CurrentStateOf(const GamePlayer* player) {
  return player != nullptr && player->GetStateMachine() != nullptr
             ? player->GetStateMachine()->GetState()
             : -1;
}

}  // namespace

void SceneGame::OnPlayersReady(GameEvent* /*event*/) {
  GameController* controller = GameController::Instance();
  if (!GameRunning(controller)) return;
  const PanelColumn column = PanelColumn::ForPlayers(controller->GetPlayerCount());
  int32_t index = 0;
  for (const Ref<GamePlayer>& player : controller->GetPlayers()->Players()) {
    // Tokens and panels are added in the players' order. PresentNextPlayer relies on the token
    // order to show them one by one.
    if (tokenLayer_ != nullptr) tokenLayer_->AddChild(new UIToken(player.get()));
    auto* panel = new UIPlayer(player.get());
    if (playerLayer_ != nullptr) playerLayer_->AddChild(panel);
    panel->SetCompact(column.compact);
    panel->SetPosition(PanelColumn::kPanelX, column.PanelTop(index));
    // A layer would have taken over the panel; without one its reference is given up here, after
    // the last use of the pointer.
    if (playerLayer_ == nullptr) panel->Release();
    ++index;
  }
  if (die_ != nullptr) die_->SetY(column.dieTop);
  // The buttons stay off until OnGameBegins, while the players are being presented.
  SetButtonsEnabled(false);
  if (controller->GetRules()->mode == 2 && modeBanner_ != nullptr) {
    modeBanner_->SetAlpha(0);
    // After the loop `index` is the number of players, so three players give GAMEMODE_PLAYER3.
    const std::string name = "GAMEMODE_PLAYER" + std::to_string(index);
    modeBanner_->SetImage(ObjectCast<Surface>(ResourceManager::GetResource(kModeSection, name)));
    modeBanner_->AddModifier(new ModifierAlpha(0, 255, 300), true);
  }
}

void SceneGame::BeginPlay(void* scene, GameNode* /*target*/) {
  auto* self = static_cast<SceneGame*>(scene);
  if (TuningConstants::FADE_BACKGROUND_USED) {
    for (Sprite* fade : self->backgroundFades_) {
      if (fade == nullptr) continue;
      // The alpha is set to 0 before the sprite becomes visible, so it does not flash up at its
      // old strength. Old modifiers are cleared so that two pulses never work on one sprite.
      fade->SetAlpha(0);
      fade->SetVisible(true);
      fade->ClearModifiers();
      fade->AddModifier(new ModifierPulse(0, 255, kFadeMs, kFadeMs, 0, 0, 0), true);
    }
  }
  GameNode* first = self->tokenLayer_ != nullptr ? self->tokenLayer_->GetFirstChild() : nullptr;
  if (first != nullptr) {
    self->ShowPlayer(first);
  } else {
    // With no tokens there is nobody to present, and the null target leads directly to the wait
    // before play starts.
    PresentNextPlayer(scene, nullptr);
  }
}

void SceneGame::ShowPlayer(GameNode* node) {
  auto* token = ObjectCast<UIToken>(node);
  if (token == nullptr || token->GetPlayer() == nullptr) return;
  // Only the token's animation carries the callback that brings on the next player. The panel
  // appears beside it and is not waited for.
  token->Show(true, this, &SceneGame::PresentNextPlayer);
  if (UIPlayer* panel = FindPlayerPanel(token->GetPlayer()->GetName()))
    panel->Show(true, nullptr, nullptr);
}

// Runs after each token has appeared. With three tokens, the first two calls show the second and
// third, and the last call finds no sibling and queues the start of play.
void SceneGame::PresentNextPlayer(void* scene, GameNode* token) {
  auto* self = static_cast<SceneGame*>(scene);
  if (token != nullptr && token->GetNextSibling() != nullptr) {
    self->ShowPlayer(token->GetNextSibling());
    return;
  }
  // On a layer the pause suspends: a pause in these 500 ms holds the start of play
  // instead of swallowing it.
  GameNode* holder = self->tokenLayer_ != nullptr ? self->tokenLayer_ : self->GetRoot();
  holder->AddModifier(Blocking(new ModifierWait(kPresentWaitMs)), true);
  holder->AddModifier(new ModifierCallback(&SceneGame::StartPlay, self), true);
}

void SceneGame::StartPlay(void* /*scene*/, GameNode* /*target*/) {
  GameController* controller = GameController::Instance();
  if (controller != nullptr && controller->GetStateMachine() != nullptr)
    controller->GetStateMachine()->HandleEvent(GameMachineBeginPlay);
}

void SceneGame::OnGameBegins(GameEvent* /*event*/) {
  SetButtonsEnabled(true);
  if (PortalServices* portal = PortalServices::Instance()) {
    portal->Session().OnGameBegun();
    // Off for the time of play; RestartWeb turns it on again.
    portal->SetIntervalEnabled(false);
    portal->Session().StartPlayClock();
  }
}

// Holds a single start: a second one that arrives during the same pause replaces the first.
void SceneGame::StartWhenUnpaused(std::function<void()> start) {
  GameController* controller = GameController::Instance();
  if (controller != nullptr && controller->GetPauseDepth() > 0) {
    pendingStart_ = std::move(start);
    return;
  }
  start();
}

void SceneGame::RunPendingStart() {
  if (!pendingStart_) return;
  GameController* controller = GameController::Instance();
  if (controller != nullptr && controller->GetPauseDepth() > 0) return;
  // Taken out of the field before it runs, so that the start may itself leave a new one there
  // without it being wiped afterwards.
  std::function<void()> start = std::move(pendingStart_);
  pendingStart_ = nullptr;
  // With the controller gone the start is dropped, as it has no game left to act on.
  if (controller != nullptr) start();
}

// Copies the position of the current player's panel, and leaves the mover where it is when there
// is no player or panel.
void SceneGame::PlaceHighlightMover() {
  GamePlayer* player = CurrentPlayer();
  UIPlayer* panel = player != nullptr ? FindPlayerPanel(player->GetName()) : nullptr;
  if (highlightMover_ != nullptr && panel != nullptr)
    highlightMover_->SetPosition(panel->GetX(), panel->GetY());
}

void SceneGame::OnTurnStart(PlayerEvent* /*event*/) {
  if (UIRoll* die = AsDie(die_)) die->Show();
  SetRollStatus();
  PlaceHighlightMover();
  GameController* controller = GameController::Instance();
  if (soundLayer_ == nullptr || !GameRunning(controller)) return;
  const TurnState* turn = controller->GetTurnState();
  // Only the very first turn of the game has its own sound: round 0 with player 1 already gets the
  // ordinary one.
  const bool first = turn->round == 0 && turn->currentPlayer == 0;
  soundLayer_->AddModifier(
      new ModifierSound(first ? "SOUND_GAME_START" : "SOUND_GAME_STARTTURN", kSounds, true), true);
}

void SceneGame::OnTurnEnd(PlayerEvent* /*event*/) {
  PlaceHighlightMover();
  GameController* controller = GameController::Instance();
  const int players = controller != nullptr ? controller->GetPlayerCount() : 0;
  // A null controller counts as 0 players and leaves here too, which is why ShowNextPlayer can use
  // the controller unchecked.
  if (players == 0) return;
  // The turn passes on a later frame, so that every listener hears this turn's end
  // before the next turn starts; on a layer the pause suspends, so a pause holds it.
  GameNode* holder = tokenLayer_ != nullptr ? tokenLayer_ : GetRoot();
  if (players > 1) {
    // Between players the ending turn's panel lets its highlight go and the status
    // names who comes next before that player's panel lights.
    ShowNextPlayer();
    holder->AddModifier(Blocking(new ModifierWait(kTurnChangeMs)), true);
  }
  // With a single player there is no wait before this, but the turn still passes through the queue
  // and not from inside the event.
  holder->AddModifier(new ModifierCallback(&SceneGame::PassTurn, this), true);
}

void SceneGame::ShowNextPlayer() {
  GameController* controller = GameController::Instance();
  const TurnState* turn = controller->GetTurnState();
  PlayerList* list = controller->GetPlayers();
  if (turn == nullptr || list == nullptr || statusLabel_ == nullptr) return;
  // The modulo wraps from the last player to the first: with 3 players and current player 2, (2 +
  // 1) % 3 gives 0. OnTurnEnd calls this only with more than one player, so the divisor is not 0.
  GamePlayer* next = list->At((turn->currentPlayer + 1) % controller->GetPlayerCount());
  if (next == nullptr) return;
  ShowStatusText(GlobalVariables::Text("TEXT_STATUS_NEXT") + u" " +
                 StringToWString(next->GetName()));
}

// A lone player gets the plain prompt. Both ways end in ShowStatusText, so during a wedge's flight
// the prompt waits until the wedge has landed.
void SceneGame::SetRollStatus() {
  GameController* controller = GameController::Instance();
  GamePlayer* player = CurrentPlayer();
  if (controller == nullptr || controller->GetPlayerCount() < 2 || player == nullptr ||
      statusLabel_ == nullptr) {
    SetStatus(kRollStatus);
    return;
  }
  // With several players at the screen the prompt says whose turn it is.
  ShowStatusText(StringToWString(player->GetName()) + u", " +
                 GlobalVariables::Text("TEXT_STATUS_ROLL_PLAYER"));
}

void SceneGame::PassTurn(void* /*scene*/, GameNode* /*target*/) {
  if (GameController* controller = GameController::Instance()) controller->NextPlayer();
}

void SceneGame::OnRollAgain(PlayerEvent* /*event*/) {
  if (UIRoll* die = AsDie(die_)) die->Show();
  SetRollStatus();
}

void SceneGame::OnChooseDestination(PlayerEvent* event) {
  auto* choice = static_cast<PlayerEventTargets*>(event);
  if (choice->currentSpace == nullptr) return;
  SetStatus("TEXT_STATUS_MOVE");
  ShowPaths(choice->currentSpace->IdPosition(), choice->targets, choice->roll);
}

// Gives null when the board has no such space or there is no path layer; ShowPaths passes over
// such gaps. The layer keeps the dot, and the caller gets a plain pointer.
GameNode* SceneGame::MakeDot(int32_t space) {
  UIBoard* board = UIBoard::Instance();
  UIPosition* position = board != nullptr ? board->GetSpace(space) : nullptr;
  if (pathLayer_ == nullptr || position == nullptr) return nullptr;
  auto* dot =
      new Sprite(0, 0, ObjectCast<Surface>(ResourceManager::GetResource(kModeSection, "PATH_DOT")));
  dot->SetAnchorPoint(0.5f, 0.5f);
  dot->SetVisible(true);
  // The space's centre is relative to the board and the dot's position relative to the path layer.
  // With the board at 100, a centre of 40 and the layer at 30, the dot goes to 110. The middle
  // anchor puts the dot's centre on that point.
  dot->SetPosition(board->GetX() + position->GetCenterX() - pathLayer_->GetAbsoluteX(),
                   board->GetY() + position->GetCenterY() - pathLayer_->GetAbsoluteY());
  pathLayer_->AddChild(dot);
  return dot;
}

// Works in two passes: the first builds the paths and makes one dot for each space on them, the
// second queues the dots to light up step by step along each path. The second needs the dots of
// the first, since paths can share spaces.
void SceneGame::ShowPaths(int32_t from, const std::vector<int32_t>& targets, int32_t roll) {
  // The dots of the last choice faded and finished themselves long ago.
  ReleaseChildren(pathLayer_);
  // The array points at the children just released, so it must be emptied along with them.
  dots_.fill(nullptr);
  PathFinder* finder = GameController::GetPathFinder();
  if (finder == nullptr || pathLayer_ == nullptr) return;
  std::vector<Path> paths(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) {
    finder->BuildPath(from, targets[i], &paths[i]);
    for (int32_t space : paths[i].Spaces()) {
      // Index 0 is not used and spaces beyond the array are skipped. The null check keeps a space
      // shared by two paths from getting a second dot.
      if (space >= 1 && space < static_cast<int32_t>(dots_.size()) && dots_[space] == nullptr)
        dots_[space] = MakeDot(space);
    }
  }
  const int32_t fadeMs = TuningConstants::PATH_FADETIME;
  for (size_t i = 0; i < paths.size(); ++i) {
    GameNode* previous = nullptr;
    int32_t step = 0;
    for (int32_t space : paths[i].Spaces()) {
      GameNode* dot =
          space >= 1 && space < static_cast<int32_t>(dots_.size()) ? dots_[space] : nullptr;
      if (dot == nullptr) continue;
      // Each dot waits for the one before it on its path, so the dots come up in walking order.
      // The first dot has nothing to wait for.
      if (previous != nullptr) dot->AddModifier(Blocking(new ModifierWait(previous)), true);
      // MakeDot leaves the dot visible; it is hidden here until its place in the queue is reached.
      dot->SetVisible(false);
      dot->AddModifier(new ModifierVisibility(ModifierVisibility::kShow), true);
      // Only the first path sounds, or several paths lighting up together would play the same
      // notes at once. The first dot is silent, and the next one plays SOUND_GAME_POSITION_1.
      if (i == 0 && step > 0) {
        const std::string sound = "SOUND_GAME_POSITION_" + std::to_string(step);
        dot->AddModifier(new ModifierSound(sound, kSounds, true), true);
      }
      dot->AddModifier(Blocking(new ModifierAlpha(0, 255, fadeMs)), true);
      previous = dot;
      ++step;
    }
  }
  // Leaves time for one fade per dot, the starting space included: a roll of 3 waits for 4 fades,
  // which at 100 ms each would be 400 ms. Then the targets are highlighted.
  pathLayer_->AddModifier(Blocking(new ModifierWait((roll + 1) * fadeMs)), true);
  pathLayer_->AddModifier(new ModifierCallback(&SceneGame::ShowTargetHighlights, this), true);
}

void SceneGame::ShowTargetHighlights(void* /*scene*/, GameNode* /*target*/) {
  if (UIFlags* flags = UIFlags::Instance()) flags->ShowFlags();
  if (UIBoard* board = UIBoard::Instance()) board->ShowHighlights(-1);
}

void SceneGame::OnBoardClick(int32_t x, int32_t y) {
  UIBoard* board = UIBoard::Instance();
  UIPosition* space = board != nullptr ? board->SpaceAt(x, y) : nullptr;
  if (space != nullptr) OnSpaceClicked(space->GetSpace());
}

// A click on a space counts only when the token stands still, the dots have finished lighting up
// and the space is among the targets. The token is then sent off and the dots and flags are
// cleared away.
void SceneGame::OnSpaceClicked(int32_t space) {
  if (UIRoll* die = AsDie(die_)) die->Hide();
  GameController* controller = GameController::Instance();
  GamePlayer* player = CurrentPlayer();
  if (!GameRunning(controller) || player == nullptr) return;
  UIToken* token = FindToken(player->GetName());
  if (token == nullptr || token->IsMoving()) return;
  // While the wait and callback queued by ShowPaths are still on the layer, clicks are refused.
  if (pathLayer_ != nullptr && pathLayer_->ModifierCount() > 0) return;
  std::vector<int32_t> targets;
  // The targets are worked out again from the player's space and the roll, not kept from the
  // event. Without a path finder the list stays empty and no space is accepted.
  if (PathFinder* finder = GameController::GetPathFinder())
    finder->FindTargets(player->GetSpace(), controller->GetTurnState()->roll, &targets);
  if (std::find(targets.begin(), targets.end(), space) == targets.end()) return;
  token->MoveAlong(controller->GetBoard()->GetPosition(space));
  for (GameNode*& dot : dots_) {
    if (dot == nullptr) continue;
    auto* fade = new ModifierAlpha(255, 0, TuningConstants::PATH_FADETIME);
    // Lets the fade finish the dot as well, so the dots go without anyone removing them.
    fade->SetOptions(fade->GetOptions() | Modifier::kFinishTarget);
    dot->AddModifier(fade, true);
    // The loop variable is a reference, so this empties the slot in the array. The dot is about to
    // finish itself, and its pointer must not be used again.
    dot = nullptr;
  }
  if (UIFlags* flags = UIFlags::Instance()) flags->Clear();
}

void SceneGame::OnArrival(PlayerEvent* event) {
  auto* arrival = static_cast<PlayerEventData*>(event);
  PositionData* current = arrival->CurrentSpace();
  GamePlayer* player = CurrentPlayer();
  if (current == nullptr || player == nullptr) return;
  // The board's category wheel opens the question when it stops.
  if (current->IsHub() && player->HasAllWedges()) return;
  // Read once before either dialog opens: opening a question can end the turn at once and change
  // the state, and the tests below must not see that change.
  const int32_t state = CurrentStateOf(player);
  if (state == kPlayerStateChooseCategory) OpenCategoryDialog();
  if (state == kPlayerStateAnswering) OpenQuestion();
  // A space that grants another roll brings the die back. The sound is chosen in this order, so a
  // space that is both a roll and a wedge space plays the roll sound.
  if (current->IsRoll()) {
    PlayGameSound("SOUND_GAME_ROLLAGAIN");
    if (UIRoll* die = AsDie(die_)) die->Show();
    SetRollStatus();
  } else if (current->IsWedge() || current->IsHub()) {
    PlayGameSound("SOUND_GAME_POSITION_WEDGE");
  } else {
    PlayGameSound("SOUND_GAME_TOKEN_PLACED");
  }
}

// Serves both pause and resume. While a pause lasts, WedgeWon and GameOver wake single nodes from
// this set for their animations, and a resume wakes them all.
void SceneGame::SetGameLayersSuspended(bool suspended) {
  for (Sprite* fade : backgroundFades_) {
    if (fade != nullptr) fade->SetSuspended(suspended);
  }
  for (GameNode* node : {boardLayer_, pathLayer_, tokenLayer_, flagLayer_, playerLayer_,
                         animationLayer_, die_, wedge_}) {
    if (node != nullptr) node->SetSuspended(suspended);
  }
}

void SceneGame::SetGameDialogsSuspended(bool suspended) {
  // Runs parallel to kFrozenDialogs, so the order of both must agree. The question dialog stands
  // here twice because its two names share one field. The check by name comes before the pointer
  // is used, so a dialog that is not up is left alone.
  Dialog* fields[4] = {questionDialog_, questionDialog_, bonusDialog_, categoryDialog_};
  for (int i = 0; i < 4; ++i) {
    if (fields[i] != nullptr && Scene::IsDialogVisible(this, kFrozenDialogs[i]))
      fields[i]->SetSuspended(suspended);
  }
}

void SceneGame::OnGamePaused(GameEvent* /*event*/) {
  SetGameLayersSuspended(true);
  SetButtonsEnabled(false);
  SetGameDialogsSuspended(true);
  SetDieDimmed(true);
}

// Lays a black veil, cut to the shape of the die's plate, over the die. The veil is made at the
// first call, from the plate's size and picture at that time; later calls only place it and switch
// it on or off.
void SceneGame::SetDieDimmed(bool dimmed) {
  UIRoll* die = AsDie(die_);
  Button* plate = die != nullptr ? die->GetBackground() : nullptr;
  if (plate == nullptr || die->GetParent() == nullptr) return;
  if (!dieVeil_) {
    const Ref<Surface32> black(CreateSurface32(plate->GetWidth(), plate->GetHeight()));
    if (!black) return;
    {
      // The inner block lets go of the canvas before the surface is handed to the sprite.
      Ref<Canvas> canvas = black->CreateCanvas();
      canvas->SetColor(0);
      canvas->SetAlpha(255);
      canvas->Clear();
      // The plate's own outline, so that only the die's picture darkens.
      if (Surface* shape = plate->GetImage()) {
        // The alpha is set to 0 and then raised to the plate's own by taking the larger value:
        // where the plate has 200, max(0, 200) gives 200, and outside its outline the veil stays
        // clear. The colour remains black.
        canvas->FillRectChannel(kAlphaChannel, 0, 0, 0, plate->GetWidth(), plate->GetHeight());
        canvas->MaxChannel(shape, kAlphaChannel, 0, 0);
      } else {
        // Without a picture there is no outline to follow, so the whole rectangle is made opaque.
        canvas->FillRectChannel(kAlphaChannel, 255, 0, 0, plate->GetWidth(), plate->GetHeight());
      }
    }
    dieVeil_ = new Sprite(0, 0, black.get());
  }
  // Over the die, which stands beside the game area that the darkening dialogs cover.
  if (dieVeil_->GetParent() == nullptr) die->GetParent()->AddChild(dieVeil_.get());
  // AddChild puts the veil at the end of the list, over nodes that may belong above the die.
  // Moving it turns die, A, veil into die, veil, A.
  if (die->GetNextSibling() != dieVeil_.get()) {
    if (GameNode* next = die->GetNextSibling()) dieVeil_->InsertBefore(next);
  }
  // The plate's position is relative to the die, while the veil is the die's sibling, so the two
  // are added.
  dieVeil_->SetPosition(die->GetX() + plate->GetX(), die->GetY() + plate->GetY());
  dieVeil_->SetAlpha(TuningConstants::DIALOG_BACKGROUND_ALPHA);
  // Also runs on a resume, when `dimmed` is false and the veil is hidden. During a pause it shows
  // only if the die and its plate can be seen, or a dark shape would stand where there is no die.
  dieVeil_->SetVisible(dimmed && die->IsVisible() && plate->IsVisible() && plate->GetAlpha() > 0);
}

void SceneGame::OnGameResumed(GameEvent* /*event*/) {
  SetDieDimmed(false);
  SetGameDialogsSuspended(false);
  SetButtonsEnabled(true);
  SetGameLayersSuspended(false);
  // Comes last, so that a bonus round held back by the pause opens on layers and buttons that are
  // already awake.
  SendBonusIfDue();
}

// Returns false on each path, also after a click that was used, so the result does not tell the
// caller whether anything happened.
bool SceneGame::HandleGameClick(int32_t x, int32_t y) {
  GameController* controller = GameController::Instance();
  if (!GameRunning(controller) || controller->GetStateMachine() == nullptr ||
      controller->GetStateMachine()->GetState() != kGameStatePlaying)
    return false;
  const int32_t state = CurrentStateOf(CurrentPlayer());
  // The coordinates are not looked at in this state: a click at any point that reaches this method
  // goes to the die. Only the choice of a destination depends on where the click fell, and the
  // remaining states ignore it.
  if (state == kPlayerStateRoll) {
    if (UIRoll* die = AsDie(die_)) die->OnClick();
  } else if (state == kPlayerStateChooseDestination) {
    OnBoardClick(x, y);
  }
  return false;
}
