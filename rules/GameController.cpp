/*
 * Drives a game through a table of states and events whose actions post to the bus and often send
 * the machine its next event, so one call can set off a chain. After the last player's turn, for
 * example, NextPlayer sends the round end, which raises the round number, starts the next round
 * and with it the first player's turn. StartGame has to come first, because rules, turn state and
 * players are null until then and the turn operations do nothing without them. The player index,
 * round and last-round flag live in the TurnState, which the players use too.
 */
#include "rules/GameController.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/object/KeepAlive.h"
#include "core/object/ProcessWide.h"
#include "core/object/Saturating.h"
#include "core/properties/PropertyNode.h"
#include "core/storage/PropertyFile.h"
#include "rules/Board.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/PathFinder.h"

ORBQUIZ_DEFINE_CLASS_RECORD(GameController, GameNode)

GameController* GameController::instance_ = nullptr;
GameControllerHooks GameController::hooks_;

namespace {

// Game events of the bus.
constexpr int32_t kGameBegins = 10;
constexpr int32_t kGameIsOver = 11;
constexpr int32_t kRoundStarts = 12;
constexpr int32_t kRoundEnds = 13;
constexpr int32_t kPaused = 14;
constexpr int32_t kResumed = 15;
constexpr int32_t kBonusRound = 16;
constexpr int32_t kPlayersReady = 18;

// Valid colors are 0 to 5; AssignColors uses them as indexes into its table.
constexpr int32_t kColors = 6;

// The path finder of the controller that registered last with it.
Ref<PathFinder> pathFinder;
// The controller made last, whose recorder the process-wide one is. The game screen
// drops a finished controller from its tree only once it is shown again, after it has
// made the next controller.
const GameController* recorderOwner = nullptr;

// Without a bus the event is destroyed undelivered and the game carries on.
void Post(std::unique_ptr<GameEvent> event) {
  if (GameEventBus* bus = GameEventBus::Instance()) bus->PostGameEvent(std::move(event));
}

void Post(int32_t id) { Post(std::make_unique<GameEvent>(id)); }

}  // namespace

GameController* GameController::Create() { return CreateProcessWide(instance_); }

GameController* GameController::Create(PropertyNode* boardRoot) {
  return CreateProcessWide(instance_, boardRoot);
}

void GameController::ReleaseInstance() { ReleaseProcessWide(instance_); }

void GameController::SetHooks(const GameControllerHooks& hooks) { hooks_ = hooks; }

const GameControllerHooks& GameController::Hooks() { return hooks_; }

PathFinder* GameController::GetPathFinder() { return pathFinder.get(); }

Ref<PropertyNode> GameController::LoadBoardFile() {
  Ref<PropertyFile> file(new PropertyFile(kBoardFile));
  file->LoadAll();
  return Ref<PropertyNode>(file.get());
}

// The file object lives until the board has been built from it.
GameController::GameController() : GameController(LoadBoardFile().get()) {}

GameController::GameController(PropertyNode* boardRoot) {
  BuildStateMachine();
  playersNode_ = new GameNode();
  board_ = new Board(boardRoot);
  pathFinder = new PathFinder();
  PathFinder::SetGame(this);
  // Ownership moves here before the hook runs, so an older controller destroyed later no longer
  // finds itself the owner and leaves the new recorder alone.
  recorderOwner = this;
  if (hooks_.createRecorder != nullptr) hooks_.createRecorder();
  AddChild(machine_.get());
  AddChild(playersNode_.get());
}

GameController::~GameController() {
  // The global may already hold a newer controller, which has to stay there.
  if (instance_ == this) instance_ = nullptr;
  // Someone else may still hold a reference to either node, so both are marked finished instead of
  // merely being let go.
  playersNode_->SetFinished(true);
  machine_->SetFinished(true);
  if (recorderOwner == this) {
    recorderOwner = nullptr;
    if (hooks_.releaseRecorder != nullptr) hooks_.releaseRecorder();
  }
  // A later controller has already put itself and its own path finder here; in that case both are
  // left as they are.
  if (PathFinder::Game() == this) {
    PathFinder::SetGame(nullptr);
    pathFinder = nullptr;
  }
}

// Each row gives state, event, action and next state. Play needs two steps from outside,
// GameMachineStart and then GameMachineBeginPlay; from there the actions send further events
// themselves. Pausing works from any state and resuming returns to the state that was paused, so a
// game paused after its end is over again afterwards.
void GameController::BuildStateMachine() {
  machine_ = new GameStateMachine(this);
  GameStateMachine& m = *machine_;
  m.AddTransition(GameStateNew, GameMachineStart, &GameController::AnnouncePlayers,
                  GameStateStarted);
  m.AddTransition(GameStateStarted, GameMachineBeginPlay, &GameController::BeginPlay,
                  GameStatePlaying);
  m.AddTransition(GameStatePlaying, GameMachineStartRound, &GameController::StartRound, StateStay);
  m.AddTransition(GameStatePlaying, GameMachineStartTurn, &GameController::StartPlayerTurn,
                  StateStay);
  m.AddTransition(GameStatePlaying, GameMachineEndTurn, &GameController::EndPlayerTurn, StateStay);
  m.AddTransition(GameStatePlaying, GameMachineEndRound, &GameController::EndRound, StateStay);
  m.AddTransition(GameStatePlaying, GameMachineGameOver, &GameController::EndGame, GameStateOver);
  m.AddTransition(GameStatePlaying, GameMachineBonusRound, &GameController::StartBonusRound,
                  StateStay);
  m.AddTransition(StateAny, GameMachinePause, &GameController::EnterPause, GameStatePaused);
  m.AddTransition(GameStatePaused, GameMachineResume, &GameController::LeavePause, StatePrevious);
  m.EnterState(GameStateNew);
}

void GameController::SendEvent(GameMachineEvent event) { machine_->HandleEvent(event); }

// Every operation that sends the machine an event holds the controller until it returns:
// a listener may release it (the game screen does when its game ends).
bool GameController::StartGame(GameRules* rules, TurnState* turn, PlayerList* players) {
  const KeepAlive keep(this);
  if (rules == nullptr || turn == nullptr || players == nullptr) return false;
  // The dry run comes before any member is set, so a refusal leaves the controller and the players
  // untouched. Six players without a color pass; a seventh finds none left.
  if (!AssignColors(players, true)) return false;
  rules_ = rules;
  turn_ = turn;
  players_ = players;
  for (const Ref<GamePlayer>& player : players->Players()) {
    player->SetFinished(false);
    playersNode_->AddChild(player.get());
    // Everyone starts suspended, and StartPlayerTurn wakes the player whose turn it is. This also
    // keeps waiting players from adding to their total time.
    player->SetSuspended(true);
  }
  AssignColors(players, false);
  // A new machine only announces the players here; the first round waits for GameMachineBeginPlay.
  SendEvent(GameMachineStart);
  if (hooks_.dealQuestions != nullptr) hooks_.dealQuestions();
  return true;
}

// The first pass marks the colors already held, the second hands out the lowest free ones. Players
// with colors 0, none, 2, none end up with 0, 1, 2, 3. A color outside 0 to 5 that is not kNoColor
// marks nothing and is kept.
bool GameController::AssignColors(PlayerList* players, bool dryRun) {
  std::array<bool, kColors> taken{};
  for (const Ref<GamePlayer>& player : players->Players()) {
    const int32_t color = player->GetColor();
    if (color >= 0 && color < kColors) taken[static_cast<size_t>(color)] = true;
  }
  for (const Ref<GamePlayer>& player : players->Players()) {
    if (player->GetColor() != GamePlayer::kNoColor) continue;
    auto free = std::find(taken.begin(), taken.end(), false);
    if (free == taken.end()) return false;
    *free = true;
    // The slot is marked as taken in a dry run too, or two players without a color would both
    // count the same free one.
    if (!dryRun) player->SetColor(static_cast<int32_t>(free - taken.begin()));
  }
  return true;
}

void GameController::NextPlayer() {
  const KeepAlive keep(this);
  const int count = GetPlayerCount();
  if (count == 0 || !turn_) return;
  turn_->currentPlayer += 1;
  if (turn_->currentPlayer >= count) {
    // The index wraps before the event goes out, because the round's end can lead straight to the
    // next turn, which reads it. With three players, index 2 becomes 3, wraps to 0 and ends the
    // round.
    turn_->currentPlayer = 0;
    SendEvent(GameMachineEndRound);
  } else {
    SendEvent(GameMachineStartTurn);
  }
}

int GameController::GetPlayerCount() const { return players_ ? players_->Count() : 0; }

int GameController::GetPlayerIndex(const GamePlayer* player) const {
  return players_ ? players_->IndexOf(player) : -1;
}

GamePlayer* GameController::GetCurrentPlayer() const {
  if (!players_ || !turn_) return nullptr;
  return players_->At(turn_->currentPlayer);
}

void GameController::Update(int32_t elapsed) {
  if (rules_ && turn_ && players_) turn_->gameTime = SaturatingAdd(turn_->gameTime, elapsed);
}

void GameController::PauseGame() {
  const KeepAlive keep(this);
  if (pauseDepth_ == 0) {
    // The event goes first, since the suspended machine would ignore it. ResumeGame undoes the two
    // steps in reverse order for the same reason.
    SendEvent(GameMachinePause);
    machine_->SetSuspended(true);
  }
  pauseDepth_ += 1;
}

void GameController::ResumeGame() {
  const KeepAlive keep(this);
  // A resume without its pause would leave the depth below 0, and the next pause would
  // then send no pause event.
  if (pauseDepth_ == 0) return;
  // Two pauses and two resumes take the depth through 1, 2, 1, 0, and only the step to 0 wakes the
  // machine.
  pauseDepth_ -= 1;
  if (pauseDepth_ == 0) {
    machine_->SetSuspended(false);
    SendEvent(GameMachineResume);
  }
}

// Strictly greater, as a sort needs: players with equal counts compare false both ways and so rank
// as equals.
bool GameController::CompareWedgeCount(const GamePlayer* a, const GamePlayer* b) {
  return a->WedgeCount() > b->WedgeCount();
}

int32_t GameController::CurrentPlayerWedgeCount() const {
  GamePlayer* player = GetCurrentPlayer();
  // The -1 sets a missing player apart from one who holds no wedges.
  return player != nullptr ? player->WedgeCount() : -1;
}

int32_t GameController::WedgesNeeded() const { return rules_ ? rules_->wedgesNeeded : 0; }

bool GameController::ExactHubRollRequired() const { return rules_ && rules_->exactHubRollRequired; }

void GameController::AnnouncePlayers() { Post(kPlayersReady); }

void GameController::BeginPlay() {
  // Posted before the round is started, so listeners hear that the game begins ahead of the first
  // round start.
  Post(kGameBegins);
  SendEvent(GameMachineStartRound);
}

void GameController::StartRound() {
  // The first number is whatever the TurnState came with; GamePlayer treats round 0 as the first
  // round.
  Post(std::make_unique<GameEventValue>(kRoundStarts, turn_ ? turn_->round : 0));
  SendEvent(GameMachineStartTurn);
}

void GameController::StartPlayerTurn() {
  GamePlayer* player = GetCurrentPlayer();
  if (player == nullptr) return;
  // Woken first, so a listener to the turn's start already finds the player running.
  player->SetSuspended(false);
  player->StartTurn();
}

void GameController::EndPlayerTurn() {
  // Holds a reference of its own, because a listener to the turn's end may drop the player while
  // EndTurn is still running.
  Ref<GamePlayer> player = GetCurrentPlayer();
  if (!player) return;
  // Suspended before the turn ends: the screen may pass the turn at once, from inside
  // the turn's end, and the next turn, with one player the same player's, must find the
  // player awake.
  player->SetSuspended(true);
  player->EndTurn();
}

void GameController::EndRound() {
  if (!turn_) return;
  // Reports the round that ended before the number goes up: after round 2, listeners get a round
  // end with 2 and then a round start with 3.
  Post(std::make_unique<GameEventValue>(kRoundEnds, turn_->round));
  // A player who wins in round 0 sets this flag, and the game then ends here once the others have
  // had their turns.
  if (turn_->lastRound) {
    SendEvent(GameMachineGameOver);
  } else {
    turn_->round += 1;
    SendEvent(GameMachineStartRound);
  }
}

void GameController::EndGame() {
  // The game can end in the middle of a turn with the current player still awake; suspending that
  // player stops the player's clock.
  if (GamePlayer* player = GetCurrentPlayer()) player->SetSuspended(true);
  // Wedge counts 2, 5, 2 in turn order give the second player, then the first, then the third.
  std::vector<GamePlayer*> ranking;
  if (players_) {
    for (const Ref<GamePlayer>& player : players_->Players()) ranking.push_back(player.get());
  }
  // Equal counts keep their turn order.
  std::stable_sort(ranking.begin(), ranking.end(), &GameController::CompareWedgeCount);
  Post(std::make_unique<GameEventRanking>(kGameIsOver, std::move(ranking)));
}

void GameController::StartBonusRound() {
  // Sets the state directly instead of calling EndTurn, so no turn-end event goes out ahead of the
  // bonus round.
  if (GamePlayer* player = GetCurrentPlayer()) player->GetStateMachine()->SetState(PlayerTurnOver);
  Post(kBonusRound);
}

void GameController::EnterPause() {
  SetSuspended(true);
  Post(kPaused);
}

void GameController::LeavePause() {
  // Posted before waking up, so listeners to the pause and to the resume both find the controller
  // suspended.
  Post(kResumed);
  SetSuspended(false);
}
