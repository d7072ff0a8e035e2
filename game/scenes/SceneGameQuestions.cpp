// The game screen's questions, wedges and end of game: the category choice and the
// question dialog of the mode, the won wedge's flight onto the token, the bonus round,
// the level end once the panels and tokens have gone, and the web restart.
//
// The answer results arrive from the question dialog's destruction, inside the scene's
// clean-up pass: what is opened here is only added to the tree, never taken out of it.

#include <string>

#include "core/properties/GlobalVariables.h"
#include "core/storage/LogFile.h"
#include "game/dialogs/DialogCategory.h"
#include "game/dialogs/DialogLevelEnd.h"
#include "game/dialogs/DialogQuestion.h"
#include "game/dialogs/DialogYesNo.h"
#include "game/dialogs/GameDialogSupport.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIPlayer.h"
#include "game/scenes/UIRoll.h"
#include "game/scenes/UIToken.h"
#include "game/scenes/UIWedge.h"
#include "portal/PortalServices.h"
#include "rules/Board.h"
#include "rules/GameController.h"
#include "rules/GameEvent.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/PlayerEvent.h"
#include "rules/PositionData.h"
#include "rules/QuestionDealer.h"
#include "rules/QuestionState.h"
#include "ui/Dialog.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierCallback.h"
#include "ui/Scene.h"

namespace {

// Takes a turn from its landing space to a question, and a won wedge through a chain of animations
// back to play. Dialogs are fetched by name from the scene, kept in member pointers and then
// shown. Animations are handed the static callback that runs the next step, with the scene passed
// along as the untyped context. WedgeWon pauses the controller and EndWedgeWon resumes it, so the
// steps between them have to reach their callbacks or the game stays paused. The end of the game
// is a second chain, from panels to tokens, in one mode also the board, and last the level end
// dialog.
constexpr int32_t kCategories = 6;
constexpr int32_t kWedgeFadeMs = 50;
constexpr int32_t kBackgroundFadeOutMs = 50;
constexpr int32_t kModeCustom = 2;

// Also turns away the -1 that QuestionCategory gives when no category is known.
bool IsCategory(int32_t category) { return category >= 0 && category < kCategories; }

GameController* Controller() { return GameController::Instance(); }

GamePlayer* CurrentPlayer() {
  GameController* controller = Controller();
  return controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
}

PositionData* SpaceOf(const GamePlayer* player) {
  GameController* controller = Controller();
  Board* board = controller != nullptr ? controller->GetBoard() : nullptr;
  return board != nullptr && player != nullptr ? board->GetPosition(player->GetSpace()) : nullptr;
}

// The -1 given without a controller or rules matches no mode, so the dialog name functions below
// fall through to their last choice.
int32_t RunningMode() {
  GameController* controller = Controller();
  return controller != nullptr && controller->GetRules() != nullptr ? controller->GetRules()->mode
                                                                    : -1;
}

void SendGameEvent(GameMachineEvent event) {
  GameController* controller = Controller();
  if (controller != nullptr && controller->GetStateMachine() != nullptr)
    controller->GetStateMachine()->HandleEvent(event);
}

// The wedge piece's two won animations. A wedge that is not the piece itself (a
// definition without it) goes on to the next step at once.
void MoveWedgeToMiddle(GameNode* wedge, void* scene, ModifierCallback::Function next) {
  if (auto* piece = ObjectCast<UIWedge>(wedge)) {
    piece->MoveToMiddle(scene, next);
  } else {
    // The target is null here, so a callback used with these two helpers must work from the scene
    // and not from its second argument.
    next(scene, nullptr);
  }
}

void MoveWedgeToToken(GameNode* wedge, void* scene, ModifierCallback::Function next) {
  if (auto* piece = ObjectCast<UIWedge>(wedge)) {
    piece->MoveToToken(scene, next);
  } else {
    next(scene, nullptr);
  }
}

}  // namespace

// On false, `done` has not been called and never will be: the caller has to take the next step
// itself.
bool SceneGame::ShakeWedge(GameNode* wedge, void* context, ModifierCallback::Function done) {
  auto* piece = ObjectCast<UIWedge>(wedge);
  if (piece == nullptr) return false;
  piece->ShakeAndVanish(context, done);
  return true;
}

const char* SceneGame::QuestionDialogName(int32_t mode) {
  return mode == 1 ? "DIALOG_QUESTION_TIMEATTACK" : "DIALOG_QUESTION_CUSTOM";
}

const char* SceneGame::LevelEndDialogName(int32_t mode) {
  if (mode == 0) return "DIALOG_LEVELENDSOLITAIRE";
  if (mode == kModeCustom) return "DIALOG_LEVELENDCUSTOM";
  return kLevelEndDialog;
}

// Decides both whether a wedge is at stake and whether the piece is shown with the question. A
// category the player already holds wins nothing: with wedge 3 in hand, category 3 gives false
// even on a wedge space. Without rules only wedge spaces count; with wedgeOnAnyQuestion set, other
// spaces do too.
bool SceneGame::CanWinWedge(const GamePlayer* player, const PositionData* space,
                            const GameRules* rules, int32_t category) {
  if (player == nullptr || space == nullptr || !IsCategory(category)) return false;
  if (player->HasWedge(category)) return false;
  if (space->IsHub() && player->HasAllWedges()) return false;
  return space->IsWedge() || (rules != nullptr && rules->wedgeOnAnyQuestion);
}

// An ordinary space brings its own category. On the hub it is the category the player chose, or,
// once all wedges are held, that of the space the board's wheel picked. The result is -1 when
// nothing fits, and callers must check it before drawing a question.
int32_t SceneGame::QuestionCategory(const GamePlayer* player, const PositionData* space) const {
  if (player == nullptr || space == nullptr) return -1;
  if (!space->IsHub()) return space->Category();
  if (!player->HasAllWedges()) return ChosenCategory;
  UIBoard* board = UIBoard::Instance();
  GameController* controller = Controller();
  const PositionData* chosen = board != nullptr && controller != nullptr
                                   ? controller->GetBoard()->GetPosition(board->GetChosenSpace())
                                   : nullptr;
  return chosen != nullptr ? chosen->Category() : -1;
}

void SceneGame::SetStatus(const char* textId) { ShowStatusText(GlobalVariables::Text(textId)); }

bool SceneGame::IsStatusHeld() const {
  // The flight's pause holds the game until the wedge lands; a game taken down during
  // the flight never lands it, and its hold goes with it.
  GameController* controller = Controller();
  return statusHeld_ && controller != nullptr && controller->GetPauseDepth() > 0;
}

void SceneGame::ShowStatusText(const WString& text) {
  if (statusLabel_ == nullptr) return;
  if (IsStatusHeld()) {
    // Only the latest text waits; a second one during the flight replaces the first.
    waitingStatus_ = text;
    statusWaiting_ = true;
    return;
  }
  // Reaching this point means that no hold is in force, so a flag left from a game taken down in
  // mid-flight is cleared along with its waiting text.
  statusHeld_ = false;
  statusWaiting_ = false;
  SetLabelText(statusLabel_, text);
}

// The flags are cleared before the text is shown. EndWedgeWon calls this while the game is still
// paused, so with statusHeld_ left on, ShowStatusText would only put the text back in waiting.
void SceneGame::ReleaseStatus() {
  const bool waiting = statusWaiting_;
  statusHeld_ = false;
  statusWaiting_ = false;
  if (waiting) ShowStatusText(waitingStatus_);
}

void SceneGame::OnDieThrown(PlayerEvent* /*event*/) { SetStatus("TEXT_STATUS_THROW"); }

void SceneGame::ShowWheelStatus() { SetStatus("TEXT_STATUS_WHEEL"); }

void SceneGame::OnQuestion(PlayerEvent* /*event*/) { OpenQuestion(); }

// The context must be the SceneGame itself, as it is cast without a check.
void SceneGame::OnHubWheelDone(void* scene, GameNode* /*target*/) {
  static_cast<SceneGame*>(scene)->OpenQuestion();
}

void SceneGame::OpenCategoryDialog() {
  categoryDialog_ = Scene::GetDialog(this, kCategoryDialog, true);
  if (categoryDialog_ == nullptr) {
    LogEvent(std::string("The game screen has no ") + kCategoryDialog);
    return;
  }
  SetStatus("TEXT_STATUS_CATEGORY");
  Scene::ShowDialog(this, categoryDialog_);
}

void SceneGame::OpenQuestion() {
  GamePlayer* player = CurrentPlayer();
  if (player == nullptr) return;
  const PositionData* space = SpaceOf(player);
  const char* name = QuestionDialogName(RunningMode());
  questionDialog_ = Scene::GetDialog(this, name, true);
  int32_t category = QuestionCategory(player, space);
  QuestionDealer* dealer = QuestionDealer::Instance();
  // An unknown category draws nothing, so it ends in the same branch as a dealer that has no
  // question to give.
  Question* question =
      dealer != nullptr && IsCategory(category) ? dealer->DrawQuestion(category) : nullptr;
  if (questionDialog_ == nullptr || question == nullptr) {
    // Nobody could answer: the turn ends as if the time had run out.
    LogEvent(std::string("No question of category ") + std::to_string(category) + " in " + name);
    // The dialog was fetched before the question was known, so it is taken back out when there is
    // nothing to ask.
    if (questionDialog_ != nullptr) Scene::RemoveDialog(this, name);
    questionDialog_ = nullptr;
    // Both pointers are cleared before the answer is reported, so that whatever reacts to the
    // time-out does not find the last question still set.
    CurrentQuestion = nullptr;
    player->OnAnswer(AnswerTimeOut, 0);
    return;
  }
  // Set before the dialog is shown, so that code running as it opens sees this question and not
  // the previous one.
  CurrentQuestion = question;
  SetStatus("TEXT_STATUS_QUESTION");
  Scene::ShowDialog(this, questionDialog_);
  GameController* controller = Controller();
  // The piece appears only if a right answer would win it, so the player can see what is at stake.
  if (wedge_ != nullptr &&
      CanWinWedge(player, space, controller != nullptr ? controller->GetRules() : nullptr,
                  category)) {
    if (auto* piece = ObjectCast<UIWedge>(wedge_)) {
      piece->SetCategory(category);
      piece->Show();
    } else {
      wedge_->SetVisible(true);
    }
    // Has to follow ShowDialog, because the placing goes by the dialog's parent and next sibling.
    PlaceWedgeAboveQuestion();
  }
}

// Moves the wedge directly behind the dialog in the sibling list: dialog, X becomes dialog, wedge,
// X. When the dialog is the last child, the wedge is appended instead. Both questionDialog_ and
// wedge_ must be set, which OpenQuestion sees to.
void SceneGame::PlaceWedgeAboveQuestion() {
  GameNode* next = questionDialog_->GetNextSibling();
  if (next == wedge_) return;
  // Either move keeps the tree's one reference and clears the finished flag.
  if (next != nullptr) {
    wedge_->InsertBefore(next);
  } else if (GameNode* parent = questionDialog_->GetParent()) {
    parent->AddChild(wedge_);
  }
}

void SceneGame::OnAnswerResult(PlayerEvent* event) {
  // Once the wheel has run, every answer brings the spaces it dimmed back.
  UIBoard* board = UIBoard::Instance();
  if (board != nullptr && board->GetWheelRan()) board->EndCategoryWheel();
  if (static_cast<PlayerEventData*>(event)->WedgeWon()) WedgeWon();
}

// First step of the chain WedgeWon, OnWedgeMoved, OnWedgeArrived, EndWedgeWon. The pause taken
// here is given back in the last step.
void SceneGame::WedgeWon() {
  GameController* controller = Controller();
  if (controller == nullptr) return;
  controller->PauseGame();
  // Must come before the hold is set: under the pause, a held line would send this very text into
  // waiting.
  SetStatus("TEXT_STATUS_WEDGE");
  // The right answer lets the player roll again at once; the line tells of that only
  // once the wedge is home.
  statusHeld_ = true;
  // A pause suspends these nodes through SetGameLayersSuspended, and a suspended node would not
  // play its part of the animation. The token and path layers are left as they are.
  if (wedge_ != nullptr) wedge_->SetSuspended(false);
  for (GameNode* layer : {playerLayer_, boardLayer_}) {
    if (layer != nullptr) layer->SetSuspended(false);
  }
  // The board's animation takes no callback, so nothing waits for it; the wedge's flight alone
  // drives the chain.
  if (UIBoard* board = UIBoard::Instance()) board->AnimateWonWedge();
  MoveWedgeToMiddle(wedge_, this, &SceneGame::OnWedgeMoved);
}

void SceneGame::OnWedgeMoved(void* scene, GameNode* /*target*/) {
  auto* self = static_cast<SceneGame*>(scene);
  MoveWedgeToToken(self->wedge_, self, &SceneGame::OnWedgeArrived);
}

void SceneGame::OnWedgeArrived(void* scene, GameNode* /*target*/) {
  auto* self = static_cast<SceneGame*>(scene);
  if (GamePlayer* player = CurrentPlayer()) {
    // Token and panel are brought up to date only now, so the new wedge does not show on them
    // while the piece is still in the air.
    if (UIToken* token = self->FindToken(player->GetName())) token->SetWedgesChanged();
    if (UIPlayer* panel = self->FindPlayerPanel(player->GetName())) panel->RefreshStatus();
  }
  GameNode* wedge = self->wedge_;
  if (wedge == nullptr) {
    EndWedgeWon(self, nullptr);
    return;
  }
  // The fade blocks the modifiers queued behind it, so the callback on the next line runs after
  // the 50 ms and not together with the fade's start.
  AppendBlocking(wedge, new ModifierAlpha(255, 0, kWedgeFadeMs));
  wedge->AddModifier(new ModifierCallback(&SceneGame::EndWedgeWon, self), true);
}

void SceneGame::EndWedgeWon(void* scene, GameNode* /*target*/) {
  auto* self = static_cast<SceneGame*>(scene);
  GameController* controller = Controller();
  if (controller == nullptr) return;
  // Comes before the resume, so the line that waited, such as the prompt to roll again, is up when
  // play goes on and can still be replaced by whatever the resume sets.
  self->ReleaseStatus();
  controller->ResumeGame();
  GamePlayer* player = CurrentPlayer();
  if (player == nullptr || !player->HasAllWedges()) return;
  // Another pause may still hold the game, and a paused machine ignores the event.
  self->bonusDue_ = true;
  self->SendBonusIfDue();
}

// Called at the end of the wedge's flight and on each resume. The flag is dropped before the event
// goes out, so a pause and resume caused by the event itself cannot send it a second time.
void SceneGame::SendBonusIfDue() {
  GameController* controller = Controller();
  if (!bonusDue_ || controller == nullptr || controller->GetPauseDepth() > 0) return;
  bonusDue_ = false;
  SendGameEvent(GameMachineBonusRound);
}

void SceneGame::OnBonusRound(GameEvent* /*event*/) { OpenBonusRound(); }

void SceneGame::OpenBonusRound() {
  bonusDialog_ = Scene::GetDialog(this, kBonusDialog, true);
  if (bonusDialog_ == nullptr) {
    // Without its dialog the bonus round cannot be played: the game ends here.
    LogEvent(std::string("The game screen has no ") + kBonusDialog);
    SendGameEvent(GameMachineGameOver);
    return;
  }
  SetStatus("TEXT_STATUS_BONUS");
  Scene::ShowDialog(this, bonusDialog_);
  // Keeps the panels moving during the bonus round, even if showing the dialog has suspended their
  // layer.
  if (playerLayer_ != nullptr) playerLayer_->SetSuspended(false);
  if (UIRoll* die = ObjectCast<UIRoll>(die_)) die->Hide();
}

void SceneGame::OnGameOver(GameEvent* event) {
  GameOver(static_cast<GameEventRanking*>(event)->players);
}

// Starts the closing chain under a pause that this file does not give back. The dialog is prepared
// at the start but shown only by ShowLevelEnd at the end.
void SceneGame::GameOver(const std::vector<GamePlayer*>& ranking) {
  GameController* controller = Controller();
  if (controller == nullptr) return;
  controller->PauseGame();
  SetStatus("TEXT_STATUS_GAMEOVER");
  // The closing animations run on these nodes, so they are woken again after the pause.
  for (GameNode* node : {boardLayer_, tokenLayer_, playerLayer_, wedge_}) {
    if (node != nullptr) node->SetSuspended(false);
  }
  ranking_ = ranking;
  levelEndDialog_ = Scene::GetDialog(this, LevelEndDialogName(RunningMode()), true);
  // A dialog of another type is still shown at the end, only without being given the ranking.
  if (auto* levelEnd = ObjectCast<DialogLevelEnd>(levelEndDialog_)) levelEnd->SetRanking(ranking);
  if (levelEndDialog_ == nullptr)
    LogEvent(std::string("The game screen has no ") + LevelEndDialogName(RunningMode()));
  // Siblings are linked forwards, so the last panel is found by walking the whole list. The panels
  // then leave from last to first.
  GameNode* last = nullptr;
  for (GameNode* panel = playerLayer_ != nullptr ? playerLayer_->GetFirstChild() : nullptr;
       panel != nullptr; panel = panel->GetNextSibling()) {
    last = panel;
  }
  if (auto* panel = ObjectCast<UIPlayer>(last)) {
    panel->Hide(true, this, &SceneGame::OnPanelEnded);
  } else {
    EndTokens();
  }
}

namespace {

// The sibling before `node` in its parent's list, or null.
GameNode* PreviousSibling(GameNode* node) {
  GameNode* parent = node != nullptr ? node->GetParent() : nullptr;
  GameNode* previous = nullptr;
  // For the children A, B, C and the node C, `previous` becomes A and then B. For the first child
  // the loop ends at once and leaves null, which is what ends the hiding chains.
  for (GameNode* child = parent != nullptr ? parent->GetFirstChild() : nullptr;
       child != nullptr && child != node; child = child->GetNextSibling()) {
    previous = child;
  }
  return previous;
}

// The last child of `layer`, or null.
GameNode* LastChild(GameNode* layer) {
  GameNode* last = nullptr;
  for (GameNode* child = layer != nullptr ? layer->GetFirstChild() : nullptr; child != nullptr;
       child = child->GetNextSibling()) {
    last = child;
  }
  return last;
}

}  // namespace

// Each hidden panel starts the one before it: three panels go in the order 3, 2, 1, and then the
// tokens follow. The panel must still be in its layer when this runs, because the next one is
// found through its siblings.
void SceneGame::OnPanelEnded(void* scene, GameNode* panel) {
  auto* self = static_cast<SceneGame*>(scene);
  if (auto* previous = ObjectCast<UIPlayer>(PreviousSibling(panel))) {
    previous->Hide(true, self, &SceneGame::OnPanelEnded);
    return;
  }
  self->EndTokens();
}

void SceneGame::EndTokens() {
  if (auto* token = ObjectCast<UIToken>(LastChild(tokenLayer_))) {
    token->Hide(true, this, &SceneGame::OnTokenEnded);
    return;
  }
  // With no token to hide, the null target has no previous sibling, so the chain goes straight on
  // to the level end.
  OnTokenEnded(this, nullptr);
}

void SceneGame::OnTokenEnded(void* scene, GameNode* token) {
  auto* self = static_cast<SceneGame*>(scene);
  if (auto* previous = ObjectCast<UIToken>(PreviousSibling(token))) {
    previous->Hide(true, self, &SceneGame::OnTokenEnded);
    return;
  }
  // Only this mode clears the board away before the dialog; in the others the dialog opens over
  // it.
  if (RunningMode() == kModeCustom) {
    self->HideBoardForLevelEnd();
  } else {
    ShowLevelEnd(self, nullptr);
  }
}

void SceneGame::HideBoardForLevelEnd() {
  if (UIBoard* board = UIBoard::Instance()) {
    board->AnimateHide(this, &SceneGame::ShowLevelEnd);
  } else {
    ShowLevelEnd(this, nullptr);
  }
  // Runs alongside the board's animation and is not waited for.
  for (Sprite* fade : backgroundFades_) {
    // A fade without modifiers is not pulsing, so there is nothing to bring down.
    if (fade == nullptr || fade->ModifierCount() == 0) continue;
    // The pulse has to go first, or it would keep driving the alpha against the fade-out. The
    // pause has suspended the sprite too, so it is woken before the new modifier is added.
    fade->ClearModifiers();
    fade->SetSuspended(false);
    // Starts from the alpha the pulse had reached, so the picture does not jump: a fade caught at
    // 180 goes from 180 to 0.
    fade->AddModifier(new ModifierAlpha(fade->GetAlpha(), 0, kBackgroundFadeOutMs), true);
  }
}

void SceneGame::ShowLevelEnd(void* scene, GameNode* /*target*/) {
  auto* self = static_cast<SceneGame*>(scene);
  if (self->levelEndDialog_ != nullptr) Scene::ShowDialog(self, self->levelEndDialog_);
}

void SceneGame::OnRestartKey() {
  // Ignores the key while another scene is in front.
  if (!IsCurrentScene()) return;
  if (DialogYesNo* box = DialogYesNo::OpenRestart(this, &SceneGame::RestartWeb))
    Scene::ShowDialog(this, box);
}

void SceneGame::RestartWeb(void* /*context*/, Object* /*widget*/) {
  if (PortalServices* portal = PortalServices::Instance()) {
    portal->Session().CountGamePlayed();
    // Turns back on what OnGameBegins turned off for the time of play.
    portal->SetIntervalEnabled(true);
    GamePlayer* player = CurrentPlayer();
    // A total of 0 is not submitted, though the game has been counted above. The way to the advert
    // or title is taken in either case, also without a portal.
    if (player != nullptr && player->GetTotalScore() > 0)
      portal->Session().SubmitScore(player->GetTotalScore(), 0);
  }
  ShowAdvertOrGoToTitle();
}
