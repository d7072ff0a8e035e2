#pragma once
// Plays games of the rules engine without a screen: the per-frame update pass over the
// node tree, a log of every bus event, and a stand-in for the game screen, the die, the
// token, the category choice and the question dialogs that sends the machines' events
// in the order those senders do.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/Question.h"

// The update pass of a scene: the root runs, then every child that is neither
// suspended nor finished, with everything below it.
void RunUpdatePass(GameNode* root, int32_t elapsed);

// A new process-wide controller on the game's own board file, read by the controller
// from the source folder.
GameController* CreateControllerOnGameBoard();

// Installs the points table the question dialogs score with: 1-25 % of the time left
// 10 points, 26-50 % 20, 51-75 % 30, 76-100 % 50. Needs the global variables.
void InstallScoreSections();

// Writes every event of the bus as one line, e.g. "35 rolled 2 on 73: 41 47 53 59 65
// 71" or "38 right 150 wedge". Registers itself for as long as it lives.
class EventLog : public GameListener, public PlayerListener {
 public:
  EventLog();
  ~EventLog() override;

  // The lines written since the last call.
  std::vector<std::string> Take();
  const std::vector<std::string>& Lines() const { return lines_; }

  void OnGameBegin(GameEvent* event) override;
  void OnGameOver(GameEvent* event) override;
  void OnRefresh(GameEvent* event) override;
  void OnPlayersReady(GameEvent* event) override;
  void OnRoundStart(GameEvent* event) override;
  void OnRoundEnd(GameEvent* event) override;
  void OnPause(GameEvent* event) override;
  void OnResume(GameEvent* event) override;
  void OnBonusRound(GameEvent* event) override;
  void OnTurnStart(PlayerEvent* event) override;
  void OnTurnEnd(PlayerEvent* event) override;
  void OnRollAgain(PlayerEvent* event) override;
  void OnDieThrow(PlayerEvent* event) override;
  void OnDestinationChoice(PlayerEvent* event) override;
  void OnArrival(PlayerEvent* event) override;
  void OnQuestion(PlayerEvent* event) override;
  void OnAnswerResult(PlayerEvent* event) override;

 private:
  void Write(std::string line) { lines_.push_back(std::move(line)); }

  std::vector<std::string> lines_;
  size_t taken_ = 0;
};

// The game screen and its widgets as far as the rules engine meets them. It listens
// after the event log, so the log shows each event before the screen's reaction to it.
class ScreenStandIn : public GameListener, public PlayerListener {
 public:
  // The time limit of every question.
  static constexpr int32_t kTimeLimit = 10000;

  ScreenStandIn();
  ~ScreenStandIn() override;

  // The screen is entered: a new controller on the game's own board file, hung into the
  // scene's tree.
  GameController* Enter();
  // The screen is left: the controller goes.
  void Leave();
  // The game set-up: one player per name, in turn order, each without a color.
  void SetUp(int32_t mode, const std::vector<std::string>& names, bool wedgeOnAny = false,
             bool exactHubRoll = false);
  // The board and the players have been presented: play begins.
  void BeginPlay();

  // The die is thrown with `roll` and settles.
  void Roll(int32_t roll);
  // The token walks the path to `target`, which must be one of the reachable spaces.
  void MoveTo(int32_t target);
  void ChooseCategory(int32_t category);
  // The board's category wheel, run on the hub for a player with all wedges needed.
  void WheelStopsAt(int32_t category) { chosenCategory_ = category; }
  // The question dialog closes: a question of the space's category (on the hub, of the
  // chosen category) answered with `result` and `timeLeft` ms on the clock; a right
  // answer scores from the time left and the chain of right answers.
  void Answer(AnswerResult result, int32_t timeLeft = kTimeLimit / 2);
  // One answer of the bonus round; the round ends, and with it the game, after the first
  // miss or the fifth answer.
  void BonusAnswer(AnswerResult result, int32_t timeLeft = kTimeLimit / 2);
  // One frame: the update pass, then the presentations that were due (the turn change
  // of a game with several players, the end of a wedge-won sequence).
  void Frame(int32_t elapsed = 16);

  GameController* Controller() const { return GameController::Instance(); }
  GamePlayer* Current() const;
  GamePlayer* Player(int index) const;
  const std::vector<int32_t>& Targets() const { return targets_; }
  bool BonusRoundOpen() const { return bonusOpen_; }
  bool WedgeSequenceRunning() const { return wedgeSequence_; }
  // Set to keep the turn change waiting over frames (the screen's presentation).
  bool holdTurnChange = false;
  // Set to draw every question from the process-wide question dealer, as the game
  // screen and the bonus round do (null when it has none), and to move the current
  // profile's deck position on after each answer, as the question dialogs do. Clear,
  // every question is a stand-in of the right category.
  bool drawFromDealer = false;
  // The questions asked so far, in order; a draw that gave nothing adds none.
  const std::vector<Ref<Question>>& AskedQuestions() const { return questions_; }

  void OnGameOver(GameEvent* event) override;
  void OnBonusRound(GameEvent* event) override;
  void OnTurnEnd(PlayerEvent* event) override;
  void OnDestinationChoice(PlayerEvent* event) override;
  void OnAnswerResult(PlayerEvent* event) override;

 private:
  int32_t QuestionCategory() const;
  void AskQuestion(int32_t category);
  void MoveDeckOn() const;
  int32_t Score(AnswerResult result, int32_t timeLeft) const;

  Ref<SceneRoot> root_;
  std::vector<Ref<Question>> questions_;
  std::vector<int32_t> targets_;
  int32_t chosenCategory_ = -1;
  bool turnChangeDue_ = false;
  bool wedgeSequence_ = false;
  bool bonusOpen_ = false;
  int bonusAnswers_ = 0;
};

// A bus, the global variables with the points table, the event log and the screen; the
// screen is entered, no game is set up yet.
class HeadlessGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  GameController* Controller() const { return GameController::Instance(); }
  int32_t GameState() const { return Controller()->GetStateMachine()->GetState(); }
  int32_t StateOf(int index) const { return screen->Player(index)->GetStateMachine()->GetState(); }

  std::unique_ptr<EventLog> log;
  std::unique_ptr<ScreenStandIn> screen;
};
