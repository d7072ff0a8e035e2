#pragma once
// The rules engine of a running game. It passes the turn from player to player and
// round to round, pauses and resumes, runs the bonus round and ends the game with a
// ranking, reporting every step as a game event on the bus. The screens and dialogs move
// the game on only through events to its machine and through NextPlayer.

#include <cstdint>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/PathFinderGame.h"
#include "rules/PlayerList.h"
#include "rules/TurnState.h"

class Board;
class GamePlayer;
class PathFinder;
class PropertyNode;

// Game states. There is no state 4.
enum GameState : int32_t {
  GameStateNew = 0,
  GameStateStarted = 1,
  GameStatePlaying = 2,
  GameStatePaused = 3,
  GameStateOver = 5,
};

// Game machine events.
enum GameMachineEvent : int32_t {
  GameMachineStart = 1,
  GameMachineBeginPlay = 2,
  GameMachineStartRound = 3,
  GameMachineStartTurn = 4,
  GameMachineEndTurn = 5,
  GameMachineEndRound = 6,
  GameMachineGameOver = 7,
  GameMachineBonusRound = 8,
  GameMachinePause = 9,
  GameMachineResume = 10,
};

// Services that join a running game from other parts of the rules: dealing every
// question category afresh when a game starts, and the recorder that keeps the players'
// statistics for as long as a controller lives. A hook left null does nothing.
struct GameControllerHooks {
  void (*dealQuestions)() = nullptr;
  void (*createRecorder)() = nullptr;
  void (*releaseRecorder)() = nullptr;
};

class GameController : public GameNode, public PathFinderGame {
  ORBQUIZ_CLASS_RECORD()
 public:
  // The board file, read in the default storage mode (from the media archive once it is
  // open).
  static constexpr const char* kBoardFile = "media/properties/board.xml";

  // Builds the controller on the board file and keeps it as the process-wide controller
  // with one reference; a controller kept before is released first.
  static GameController* Create();
  // The same on a board read already: `boardRoot` is the root of a board file.
  static GameController* Create(PropertyNode* boardRoot);
  static GameController* Instance() { return instance_; }
  // Drops the process-wide reference and clears the global.
  static void ReleaseInstance();

  static void SetHooks(const GameControllerHooks& hooks);
  static const GameControllerHooks& Hooks();

  // The path finder over this controller's board; null while no controller exists.
  static PathFinder* GetPathFinder();

  // A board file that is missing or does not parse gives a board of empty spaces
  // without links; nothing fails.
  GameController();
  explicit GameController(PropertyNode* boardRoot);
  ~GameController() override;

  // Takes the new game's rules, turn state and players (in turn order), moves the
  // players under the players node, colors those without a color and starts the game.
  // Refused (false, nothing changes) when one of the three is missing, or when more
  // players need a color than colors are free.
  bool StartGame(GameRules* rules, TurnState* turn, PlayerList* players);
  // The game screen's step once it has shown the end of a turn: the next player's turn,
  // or the end of the round after the last player. Nothing without players.
  void NextPlayer();
  // 0 when no game is set.
  int GetPlayerCount() const;
  // -1 when the player is not in the game.
  int GetPlayerIndex(const GamePlayer* player) const;
  // The player whose turn it is; null when no game is set.
  GamePlayer* GetCurrentPlayer() const;
  // Counts the game time while a game is set. Not reached while the controller is
  // suspended, so a pause stops the clock.
  void Update(int32_t elapsed) override;

  // The pause protocol of every screen and dialog that pauses the game. Nested pauses
  // cost one pause and one resume event; while paused the machine ignores every event.
  void PauseGame();
  // Does nothing when the game is not paused.
  void ResumeGame();
  int32_t GetPauseDepth() const { return pauseDepth_; }

  // The ranking order: more wedges first.
  static bool CompareWedgeCount(const GamePlayer* a, const GamePlayer* b);

  GameStateMachine* GetStateMachine() const { return machine_.get(); }
  GameRules* GetRules() const { return rules_.get(); }
  TurnState* GetTurnState() const { return turn_.get(); }
  PlayerList* GetPlayers() const { return players_.get(); }
  GameNode* GetPlayersNode() const { return playersNode_.get(); }

  // PathFinderGame
  Board* GetBoard() const override { return board_.get(); }
  int32_t CurrentPlayerWedgeCount() const override;
  int32_t WedgesNeeded() const override;
  bool ExactHubRollRequired() const override;

 private:
  static Ref<PropertyNode> LoadBoardFile();
  void BuildStateMachine();
  // Gives every player without a color the smallest color no player holds; false when
  // too few are free.
  static bool AssignColors(PlayerList* players, bool dryRun);
  void SendEvent(GameMachineEvent event);

  // The machine's actions.
  void AnnouncePlayers();
  void BeginPlay();
  void StartRound();
  void StartPlayerTurn();
  void EndPlayerTurn();
  void EndRound();
  void EndGame();
  void StartBonusRound();
  void EnterPause();
  void LeavePause();

  static GameController* instance_;
  static GameControllerHooks hooks_;

  Ref<GameStateMachine> machine_;
  Ref<GameRules> rules_;
  Ref<TurnState> turn_;
  Ref<PlayerList> players_;
  Ref<Board> board_;
  Ref<GameNode> playersNode_;
  int32_t pauseDepth_ = 0;
};
