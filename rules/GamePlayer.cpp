/*
 * Runs one player's turn as a state machine: roll, wait for the die, move, perhaps choose a
 * category, answer, then roll again or stop. The machine's actions keep the statistics and post
 * player events, while answers arrive through OnAnswer, which moves this machine first and then
 * tells the game's machine whether the turn or the game is over. Rules, board and turn state are
 * looked up through the process-wide GameController at each use, with null or 0 standing in when
 * there is none.
 */
#include "rules/GamePlayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/object/KeepAlive.h"
#include "core/object/Saturating.h"
#include "rules/Board.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/PathFinder.h"
#include "rules/QuestionState.h"

ORBQUIZ_DEFINE_CLASS_RECORD(GamePlayer, GameNode)

namespace {

// Player events of the bus.
constexpr int32_t kRollAgain = 33;
constexpr int32_t kDieThrown = 34;
constexpr int32_t kChooseDestination = 35;
constexpr int32_t kQuestion = 37;

void Post(std::unique_ptr<PlayerEvent> event) {
  if (GameEventBus* bus = GameEventBus::Instance()) bus->PostPlayerEvent(std::move(event));
}

void Post(int32_t id) { Post(std::make_unique<PlayerEventData>(id)); }

GameController* Controller() { return GameController::Instance(); }

TurnState* Turn() {
  GameController* controller = Controller();
  return controller != nullptr ? controller->GetTurnState() : nullptr;
}

int32_t CurrentPlayerIndex() {
  TurnState* turn = Turn();
  return turn != nullptr ? turn->currentPlayer : 0;
}

PositionData* Position(int32_t space) {
  GameController* controller = Controller();
  Board* board = controller != nullptr ? controller->GetBoard() : nullptr;
  return board != nullptr ? board->GetPosition(space) : nullptr;
}

void SendGameEvent(GameMachineEvent event) {
  GameController* controller = Controller();
  if (controller != nullptr) controller->GetStateMachine()->HandleEvent(event);
}

}  // namespace

GamePlayer::GamePlayer(std::string name, int32_t color) : color_(color) {
  SetName(std::move(name));
  // A new player rests in the turn-over state until StartTurn.
  BuildStateMachine(PlayerTurnOver);
}

GamePlayer::~GamePlayer() {
  // The machine was given a plain pointer to this player and may still be referenced elsewhere, so
  // it is marked finished.
  if (machine_) machine_->SetFinished(true);
}

void GamePlayer::Update(int32_t elapsed) { totalTime_ = SaturatingAdd(totalTime_, elapsed); }

// Clears the position, wedges and counters; the name, color, state machine and current question
// stay as they are.
void GamePlayer::ResetStatistics() {
  space_ = Board::kHub;
  previousSpace_ = 0;
  wedges_.fill(false);
  totalTime_ = 0;
  lives_ = kStartLives;
  totalScore_ = 0;
  lastScore_ = 0;
  rightAnswers_ = 0;
  wrongAnswers_ = 0;
  timeOuts_ = 0;
  streak_ = 0;
  bestStreak_ = 0;
}

void GamePlayer::BuildStateMachine(int32_t initialState) {
  if (machine_ && machine_->GetParent() == this) {
    // A machine built before leaves the tree (and the tree's reference goes with it);
    // the new one takes its place.
    machine_->Detach();
    machine_->Release();
    // The old machine is still alive here through machine_, whose reference goes only with the
    // assignment below.
    machine_->SetFinished(true);
  }
  machine_ = new PlayerStateMachine(this);
  PlayerStateMachine& m = *machine_;
  for (int32_t state : {PlayerRoll, PlayerRolling, PlayerMoving, PlayerChoosingCategory,
                        PlayerAnswering, PlayerTurnOver}) {
    m.Row(state);
  }
  m.Row(PlayerRolling).frame = &GamePlayer::UpdateRolling;
  m.AddTransition(PlayerRoll, PlayerDieThrown, &GamePlayer::OnDieThrown, PlayerRolling);
  m.AddTransition(PlayerRolling, PlayerDieSettled, &GamePlayer::OnDieDone, PlayerMoving);
  // The table leaves the state alone because OnArrived picks the next one from the kind of space.
  m.AddTransition(PlayerMoving, PlayerArrived, &GamePlayer::OnArrived, StateStay);
  m.AddTransition(PlayerChoosingCategory, PlayerCategoryChosen, &GamePlayer::OnCategoryChosen,
                  PlayerAnswering);
  // Only a right answer leads back to the roll; a wrong or late one ends the turn.
  m.AddTransition(PlayerAnswering, PlayerAnsweredRight, &GamePlayer::OnRight, PlayerRoll);
  m.AddTransition(PlayerAnswering, PlayerAnsweredWrong, &GamePlayer::OnWrong, PlayerTurnOver);
  m.AddTransition(PlayerAnswering, PlayerTimedOut, &GamePlayer::OnTimeOut, PlayerTurnOver);
  m.EnterState(initialState);
  AddChild(machine_.get());
}

void GamePlayer::StartTurn() {
  // Set before the event goes out, so a listener that throws the die at once finds the machine in
  // PlayerRoll, the one state that accepts it.
  machine_->SetState(PlayerRoll);
  Post(PlayerEventData::TurnStart(CurrentPlayerIndex()));
}

void GamePlayer::EndTurn() {
  machine_->SetState(PlayerTurnOver);
  Post(PlayerEventData::TurnEnd(CurrentPlayerIndex()));
}

void GamePlayer::OnDieThrown() { Post(kDieThrown); }

void GamePlayer::OnDieDone() {
  TurnState* turn = Turn();
  // The event is posted even when something is missing: the roll is then -1 without a turn state,
  // and the targets stay empty without a path finder.
  const int32_t roll = turn != nullptr ? turn->roll : -1;
  std::vector<int32_t> targets;
  if (PathFinder* finder = GameController::GetPathFinder()) {
    finder->FindTargets(space_, roll, &targets);
  }
  Post(std::make_unique<PlayerEventTargets>(kChooseDestination, roll, CurrentPosition(),
                                            std::move(targets)));
}

void GamePlayer::OnArrived() {
  PositionData* position = CurrentPosition();
  if (position == nullptr) {
    // The token names no space of the board: there is nothing to ask, and guessing a
    // kind of space would read outside the board. The turn waits in the moving state.
#ifndef NDEBUG
    std::fprintf(stderr, "player %s arrived on unknown space %d\n", GetName().c_str(), space_);
#endif
    return;
  }
  if (position->IsRoll()) {
    machine_->SetState(PlayerRoll);
  } else if (position->IsHub()) {
    // On the hub a player short of wedges picks a category first; one with enough goes straight to
    // the question.
    machine_->SetState(HasAllWedges() ? PlayerAnswering : PlayerChoosingCategory);
  } else {
    machine_->SetState(PlayerAnswering);
  }
  // The state is settled before the event, so a listener may send the next machine event from its
  // handler. An unknown previous space is passed on as null.
  Post(PlayerEventData::Arrival(Position(previousSpace_), position));
}

void GamePlayer::OnCategoryChosen() { Post(kQuestion); }

void GamePlayer::OnRight() {
  // OnAnswer stores the score in lastScore_ before it sends the event, because the action itself
  // takes no arguments.
  CountRight(lastScore_);
  Question* question = CurrentQuestion.get();
  const int32_t category = question != nullptr ? question->GetCategory() : -1;
  bool wedgeWon = false;
  // Without a question, or with a category outside the six, there is no wedge to win.
  if (category >= 0 && category < kCategories && !HasWedge(category)) {
    // Worked out before any wedge is given. A player who needs four wedges, holds four and answers
    // right on the hub wins with that answer and gets no fifth, even when any question may earn
    // one.
    const bool winningAnswer = StandsOnHub() && HasAllWedges();
    PositionData* position = CurrentPosition();
    GameController* controller = Controller();
    GameRules* rules = controller != nullptr ? controller->GetRules() : nullptr;
    const bool wedgeSpace = position != nullptr && position->IsWedge();
    const bool anyQuestion = rules != nullptr && rules->wedgeOnAnyQuestion;
    if (!winningAnswer && (wedgeSpace || anyQuestion)) {
      SetWedge(category, true);
      wedgeWon = true;
    }
  }
  PostAnswer(lastScore_, AnswerRight, wedgeWon);
}

void GamePlayer::OnWrong() {
  wrongAnswers_ += 1;
  // Lives go down in every mode, but EndTurnOrGame acts on them only in time attack.
  lives_ -= 1;
  streak_ = 0;
  // Listeners get a score of 0, whatever value OnAnswer put in lastScore_.
  PostAnswer(0, AnswerWrong, false);
}

void GamePlayer::OnTimeOut() {
  timeOuts_ += 1;
  lives_ -= 1;
  streak_ = 0;
  PostAnswer(0, AnswerTimeOut, false);
}

void GamePlayer::UpdateRolling(int32_t) {}

void GamePlayer::OnAnswer(AnswerResult result, int32_t score) {
  // Listeners may drop their references while the answer is reported.
  const KeepAlive keep(this);
  switch (result) {
    case AnswerRight: {
      lastScore_ = score;
      machine_->HandleEvent(PlayerAnsweredRight);
      if (HasAllWedges() && StandsOnHub()) {
        TurnState* turn = Turn();
        // A win in round 0 only marks the round as the last, and EndRound ends the game when it
        // sees the mark. With three players, a win by the first still gives the other two their
        // turns; from round 1 on a win ends the game at once.
        if (turn != nullptr && turn->round == 0) {
          // The others of the first round still take their turns.
          turn->lastRound = true;
          // The right answer led this machine back to PlayerRoll; the controller's EndPlayerTurn
          // calls EndTurn, which sets the turn-over state.
          SendGameEvent(GameMachineEndTurn);
        } else {
          SendGameEvent(GameMachineGameOver);
        }
      } else {
        // No event goes to the game's machine, so the turn stays with this player, who rolls
        // again.
        Post(kRollAgain);
      }
      return;
    }
    case AnswerWrong:
      lastScore_ = score;
      machine_->HandleEvent(PlayerAnsweredWrong);
      break;
    case AnswerTimeOut:
      lastScore_ = score;
      machine_->HandleEvent(PlayerTimedOut);
      break;
    // Any other result leaves the statistics and this machine alone but still ends the turn below.
    default:
      break;
  }
  EndTurnOrGame();
}

void GamePlayer::EndTurnOrGame() const {
  GameController* controller = Controller();
  GameRules* rules = controller != nullptr ? controller->GetRules() : nullptr;
  const bool timeAttack = rules != nullptr && rules->mode == GameModeTimeAttack;
  // In time attack, a wrong answer with one life left brings the lives to 0 and ends the game for
  // everyone; in other modes the turn just passes on.
  SendGameEvent(timeAttack && lives_ <= 0 ? GameMachineGameOver : GameMachineEndTurn);
}

// Updates the score and counters only: unlike OnAnswer it takes no life, gives no wedge, posts
// nothing and moves no machine.
void GamePlayer::CountAnswer(AnswerResult result, int32_t score) {
  lastScore_ = score;
  switch (result) {
    case AnswerRight:
      CountRight(score);
      break;
    case AnswerWrong:
      wrongAnswers_ += 1;
      streak_ = 0;
      break;
    case AnswerTimeOut:
      timeOuts_ += 1;
      streak_ = 0;
      break;
    default:
      break;
  }
}

void GamePlayer::CountRight(int32_t score) {
  rightAnswers_ += 1;
  streak_ += 1;
  // Two right answers, a wrong one and another right one leave streak_ at 1 and the best at 2.
  bestStreak_ = std::max(bestStreak_, streak_);
  totalScore_ = SaturatingAdd(totalScore_, score);
}

// Reads the shared question and its elapsed time at this moment, so both must still belong to the
// question just answered.
void GamePlayer::PostAnswer(int32_t score, AnswerResult kind, bool wedgeWon) const {
  Post(PlayerEventData::AnswerResult(CurrentQuestion.get(), QuestionTimePassed, score, kind,
                                     wedgeWon));
}

bool GamePlayer::HasAllWedges() const {
  GameController* controller = Controller();
  GameRules* rules = controller != nullptr ? controller->GetRules() : nullptr;
  // Only the number counts, not which categories: when four are needed, any four will do. Without
  // rules the need is 0, which every count meets.
  return WedgeCount() >= (rules != nullptr ? rules->wedgesNeeded : 0);
}

int GamePlayer::WedgeCount() const {
  return static_cast<int>(std::count(wedges_.begin(), wedges_.end(), true));
}

bool GamePlayer::HasWedge(int32_t category) const {
  // The range check comes before the array access and keeps out values such as the -1 that OnRight
  // uses when there is no question.
  return category >= 0 && category < kCategories && wedges_[static_cast<size_t>(category)];
}

void GamePlayer::SetWedge(int32_t category, bool held) {
  if (category >= 0 && category < kCategories) wedges_[static_cast<size_t>(category)] = held;
}

PositionData* GamePlayer::CurrentPosition() const { return Position(space_); }

bool GamePlayer::StandsOnHub() const {
  PositionData* position = CurrentPosition();
  // A token on an unknown space has no position and so does not count as being on the hub.
  return position != nullptr && position->IsHub();
}
