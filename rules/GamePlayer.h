#pragma once
// One participant of a running game: its token's space, wedges, lives, answer counters
// and scores, and the state machine that runs its turn. The screens drive the turn with
// machine events (1 die thrown, 2 die settled, 3 token arrived, 4 category chosen) and
// hand in the answer through OnAnswer; the player applies the rules and reports through
// player events on the bus and game events to the controller's machine.

#include <array>
#include <cstdint>
#include <string>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"
#include "rules/PlayerStateMachine.h"

class PositionData;

enum AnswerResult : int32_t {
  AnswerRight = 0,
  AnswerWrong = 1,
  AnswerTimeOut = 2,
};

// Player machine states: 0 roll, 1 rolling, 2 moving, 3 choosing a category (on the hub
// without all wedges), 4 answering, 6 turn over (also between turns). There is no 5.
enum PlayerState : int32_t {
  PlayerRoll = 0,
  PlayerRolling = 1,
  PlayerMoving = 2,
  PlayerChoosingCategory = 3,
  PlayerAnswering = 4,
  PlayerTurnOver = 6,
};

// Player machine events.
enum PlayerMachineEvent : int32_t {
  PlayerDieThrown = 1,
  PlayerDieSettled = 2,
  PlayerArrived = 3,
  PlayerCategoryChosen = 4,
  PlayerAnsweredRight = 5,
  PlayerAnsweredWrong = 6,
  PlayerTimedOut = 7,
};

class GamePlayer : public GameNode {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int kCategories = 6;
  static constexpr int32_t kStartLives = 5;
  // The color of a player that the game is still to color.
  static constexpr int32_t kNoColor = 6;

  // The machine waits in state 6 until the player's first turn.
  GamePlayer(std::string name, int32_t color);
  ~GamePlayer() override;

  // Adds the elapsed time to the total; the player is updated only during its own turns.
  void Update(int32_t elapsed) override;
  // Back to the start of a game; name and color stay.
  virtual void ResetStatistics();
  // Builds the turn machine, enters `initialState` without handlers and adopts the
  // machine as a child node.
  virtual void BuildStateMachine(int32_t initialState);
  virtual void StartTurn();
  virtual void EndTurn();
  // The machine's actions and the per-frame handler of the rolling state.
  virtual void OnDieThrown();
  virtual void OnDieDone();
  virtual void OnArrived();
  virtual void OnCategoryChosen();
  virtual void OnRight();
  virtual void OnWrong();
  virtual void OnTimeOut();
  virtual void UpdateRolling(int32_t elapsed);

  // The outcome of a question of normal play, reported once when its dialog closes;
  // `score` counts only for a right answer.
  void OnAnswer(AnswerResult result, int32_t score);
  // One answer of the bonus round: counted, with no event and no change of state, lives
  // or wedges.
  void CountAnswer(AnswerResult result, int32_t score);
  // At least the wedges needed by the running game's rules.
  bool HasAllWedges() const;
  int WedgeCount() const;
  bool HasWedge(int32_t category) const;
  void SetWedge(int32_t category, bool held);

  PlayerStateMachine* GetStateMachine() const { return machine_.get(); }
  int32_t GetSpace() const { return space_; }
  void SetSpace(int32_t space) { space_ = space; }
  int32_t GetPreviousSpace() const { return previousSpace_; }
  void SetPreviousSpace(int32_t space) { previousSpace_ = space; }
  int32_t GetTotalTime() const { return totalTime_; }
  int32_t GetLives() const { return lives_; }
  int32_t GetTotalScore() const { return totalScore_; }
  int32_t GetLastScore() const { return lastScore_; }
  // 0-5, or kNoColor.
  int32_t GetColor() const { return color_; }
  void SetColor(int32_t color) { color_ = color; }
  int32_t GetRightAnswers() const { return rightAnswers_; }
  int32_t GetWrongAnswers() const { return wrongAnswers_; }
  int32_t GetTimeOuts() const { return timeOuts_; }
  int32_t GetStreak() const { return streak_; }
  // The bonus round starts its own chain of right answers.
  void SetStreak(int32_t streak) { streak_ = streak; }
  int32_t GetBestStreak() const { return bestStreak_; }

 private:
  // The board record of the space the player stands on; null off the board or without
  // a running game.
  PositionData* CurrentPosition() const;
  bool StandsOnHub() const;
  void CountRight(int32_t score);
  void PostAnswer(int32_t score, AnswerResult kind, bool wedgeWon) const;
  // Ends the turn, or the game in time attack once the lives are gone.
  void EndTurnOrGame() const;

  Ref<PlayerStateMachine> machine_;
  int32_t space_ = 73;
  int32_t previousSpace_ = 0;
  std::array<bool, kCategories> wedges_{};
  int32_t totalTime_ = 0;
  int32_t lives_ = kStartLives;
  int32_t totalScore_ = 0;
  int32_t lastScore_ = 0;
  int32_t color_ = kNoColor;
  int32_t rightAnswers_ = 0;
  int32_t wrongAnswers_ = 0;
  int32_t timeOuts_ = 0;
  int32_t streak_ = 0;
  int32_t bestStreak_ = 0;
};
