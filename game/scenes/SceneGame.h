#pragma once
// The game screen, "SCENE_GAME". It owns the layers of the board picture, starts a
// fresh game controller each time it is entered (and opens the time-attack set-up),
// takes every game view down again when it is left, listens to the game's events and
// opens the pause screen and the menu, which its buttons, the pause key and a loss of
// the window's focus ask for.
//
// A focus loss arrives on the host's thread: it only raises a flag, which the game
// thread acts on in its next update, so that the dialog table and the buttons are
// only ever touched by the game thread. The requests of the buttons live until the
// next update, which opens their dialogs outside the input dispatch.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "core/text/Text.h"
#include "game/scenes/BoardFlagLocator.h"
#include "game/scenes/BoardTokenSpaces.h"
#include "game/scenes/SceneOrbquiz.h"
#include "rules/GameListener.h"
#include "rules/PlayerListener.h"
#include "ui/ModifierCallback.h"
#include "ui/Sprite.h"

class Button;
class GamePlayer;
class GameRules;
class PositionData;
class Dialog;
class GameNode;
class Label;
class Sprite;
class UIPlayer;
class UIToken;

class SceneGame : public SceneOrbquiz, public GameListener, public PlayerListener {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr const char* kMenuDialog = "DIALOG_MENU";
  static constexpr const char* kAdvertDialog = "DIALOG_ADVERT";
  static constexpr const char* kLevelEndDialog = "DIALOG_LEVELENDTIMEATTACK";
  static constexpr const char* kCategoryDialog = "DIALOG_CATEGORY";
  static constexpr const char* kBonusDialog = "DIALOG_BONUS";
  static constexpr const char* kSetUpDialog = "DIALOG_GAMESETUPTIMEATTACK";
  static constexpr const char* kModeSection = "scenegame";
  static constexpr const char* kTimeAttackBanner = "GAMEMODE_TIMEATTACK";
  // Every component the screen's definition must have, in the order they are looked up.
  static const char* const kComponentNames[18];

  // The host parameters "hasDownloadable" and "showAds", read when the screen loads.
  static bool hasDownloadable;
  static bool showAds;

  // Makes the game event bus, which exists from now on until the screen is destroyed.
  explicit SceneGame(PropertyNode* node);
  ~SceneGame() override;

  // Factory creator registered as "SceneGame".
  static Object* Create(PropertyNode* node);

  // Builds the components, binds the two buttons, finds the layers and reads the host
  // parameters. A component the definition lacks is reported once and then left out.
  void Load() override;
  void OnShow() override;
  void OnHide() override;
  void Update(int32_t elapsed) override;
  // A window close request is ignored while the game screen is current.
  void OnClose() override {}
  // The host's thread: a focus loss is remembered for the next update.
  void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnChar(uint32_t character) override;
  bool OnLeftDown(int32_t x, int32_t y, uint32_t keys, bool doubleClick) override;

  // The turn flow: the screen follows the rules' events and shows them.
  void OnPlayersReady(GameEvent* event) override;
  void OnGameBegins(GameEvent* event) override;
  // While the game is paused its layers stand still and neither button can be used.
  void OnGamePaused(GameEvent* event) override;
  void OnGameResumed(GameEvent* event) override;
  void OnTurnStart(PlayerEvent* event) override;
  void OnTurnEnd(PlayerEvent* event) override;
  void OnRollAgain(PlayerEvent* event) override;
  void OnChooseDestination(PlayerEvent* event) override;
  void OnArrival(PlayerEvent* event) override;

  // Questions, wedges and the end of the game.
  void OnQuestion(PlayerEvent* event) override;
  void OnAnswerResult(PlayerEvent* event) override;
  void OnBonusRound(GameEvent* event) override;
  void OnGameOver(GameEvent* event) override;
  void OpenCategoryDialog();
  // The question dialog of the mode, for the category of the player's space (on the
  // hub the chosen one, or the wheel's with all wedges), with the wedge at stake above
  // it. A question that cannot be asked counts as timed out, so the game goes on.
  void OpenQuestion();
  void OpenBonusRound();
  // The board's category wheel has stopped (data: the screen).
  static void OnHubWheelDone(void* scene, GameNode* target);
  // A missed wedge shakes and vanishes; false for a node that is not the wedge piece.
  static bool ShakeWedge(GameNode* wedge, void* context, ModifierCallback::Function done);
  // The won wedge flies to the middle, then onto the token; the game waits meanwhile.
  void WedgeWon();
  static void OnWedgeMoved(void* scene, GameNode* target);
  static void OnWedgeArrived(void* scene, GameNode* target);
  static void EndWedgeWon(void* scene, GameNode* target);
  // Panels, then tokens vanish from the last to the first; then the level end of the mode.
  void GameOver(const std::vector<GamePlayer*>& ranking);
  static void OnPanelEnded(void* scene, GameNode* panel);
  void EndTokens();
  static void OnTokenEnded(void* scene, GameNode* token);
  void HideBoardForLevelEnd();
  static void ShowLevelEnd(void* scene, GameNode* target);
  // The answer yes to the restart question (either context): the game counts as played,
  // its score is submitted, and the player sees the advertisement when the host allows
  // it, else the title screen. Also without a game.
  static void RestartWeb(void* context, Object* widget);

  // The definitions by game mode: 0 solitaire, 1 time attack, 2 custom.
  static const char* QuestionDialogName(int32_t mode);
  static const char* LevelEndDialogName(int32_t mode);
  // Whether a question of `category` on `space` can win the player its wedge.
  static bool CanWinWedge(const GamePlayer* player, const PositionData* space,
                          const GameRules* rules, int32_t category);
  // The category a question on the player's space asks, 0-5, or -1.
  int32_t QuestionCategory(const GamePlayer* player, const PositionData* space) const;
  const std::vector<GamePlayer*>& GetRanking() const { return ranking_; }
  Dialog* GetQuestionDialog() const { return questionDialog_; }
  Dialog* GetLevelEndDialog() const { return levelEndDialog_; }
  bool IsBonusDue() const { return bonusDue_; }

  // The status line while the die rolls, and while the hub's category wheel turns (the
  // board's wheel says when).
  void OnDieThrown(PlayerEvent* event) override;
  void ShowWheelStatus();
  // While a won wedge flies the line keeps saying so; what the game goes on to meanwhile
  // shows once the wedge has landed.
  bool IsStatusHeld() const;

  // The board's build-up is over (data: the screen): the players appear one by one,
  // then play begins.
  static void BeginPlay(void* scene, GameNode* target);
  static void PresentNextPlayer(void* scene, GameNode* token);
  // The dots along the paths to the targets, lit step by step, then the flags and the
  // targets' highlights.
  void ShowPaths(int32_t from, const std::vector<int32_t>& targets, int32_t roll);
  static void ShowTargetHighlights(void* scene, GameNode* target);
  void OnBoardClick(int32_t x, int32_t y);
  // Runs `start` now, or once no pause holds the game: a game started during a pause
  // would lose its first events.
  void StartWhenUnpaused(std::function<void()> start);
  bool HasPendingStart() const { return static_cast<bool>(pendingStart_); }

  // The handlers of the two buttons (context: the screen). The pause button asks for
  // the pause screen unless it, the advertisement or the level end is shown.
  static void OnPauseButton(void* context, Object* widget);
  static void OnMenuButton(void* context, Object* widget);

  // The token or panel of the player of exactly that name, or null.
  UIToken* FindToken(const std::string& playerName) const;
  UIPlayer* FindPlayerPanel(const std::string& playerName) const;

  // A destination chosen on the board or by its flag.
  void OnSpaceClicked(int32_t space);

  bool IsPauseRequested() const { return pauseRequested_; }
  bool IsMenuRequested() const { return menuRequested_; }
  bool IsFocusLost() const { return focusLost_.load(); }
  Button* GetPauseButton() const { return pauseButton_; }
  Button* GetMenuButton() const { return menuButton_; }
  Sprite* GetStatusLabel() const { return statusLabel_; }
  Sprite* GetModeBanner() const { return modeBanner_; }
  GameNode* GetTokenLayer() const { return tokenLayer_; }
  GameNode* GetPlayerLayer() const { return playerLayer_; }
  GameNode* GetPathLayer() const { return pathLayer_; }
  GameNode* GetDie() const { return die_; }
  GameNode* GetWedge() const { return wedge_; }
  Sprite* GetDieVeil() const { return dieVeil_.get(); }

 private:
  void FindComponents();
  void SetUp();
  void ClearGame();
  void OpenRequestedDialog();
  void SetButtonsEnabled(bool enabled);
  void RequestPause();
  void CreateBoardViews();
  void ReleaseBoardViews();
  static void ReleaseChildren(GameNode* layer);
  static void OnFlagChosen(void* scene, int32_t space);
  static void StartPlay(void* scene, GameNode* target);
  static void PassTurn(void* scene, GameNode* target);
  void ShowPlayer(GameNode* token);
  void RunPendingStart();
  void SetGameDialogsSuspended(bool suspended);
  bool HandleGameClick(int32_t x, int32_t y);
  void OnRestartKey() override;
  void SetStatus(const char* textId);
  // The die's prompt; with several players it names the current one.
  void SetRollStatus();
  void ShowNextPlayer();
  void PlaceWedgeAboveQuestion();
  void SendBonusIfDue();
  // A paused game's die is covered by a veil as dark as the dialogs' darkening.
  void SetDieDimmed(bool dimmed);
  void SetGameLayersSuspended(bool suspended);
  void PlaceHighlightMover();
  GameNode* MakeDot(int32_t space);

  // The scene's own tree keeps every component.
  Sprite* backgroundFades_[3] = {nullptr, nullptr, nullptr};
  Sprite* modeBanner_ = nullptr;
  GameNode* boardLayer_ = nullptr;
  GameNode* pathLayer_ = nullptr;
  GameNode* tokenLayer_ = nullptr;
  GameNode* tokenRendererLayer_ = nullptr;
  GameNode* flagLayer_ = nullptr;
  GameNode* playerLayer_ = nullptr;
  GameNode* animationLayer_ = nullptr;
  GameNode* soundLayer_ = nullptr;
  Button* pauseButton_ = nullptr;
  Button* menuButton_ = nullptr;
  GameNode* die_ = nullptr;
  GameNode* wedge_ = nullptr;
  bool pauseRequested_ = false;
  bool menuRequested_ = false;
  // The dialog table keeps these.
  Dialog* questionDialog_ = nullptr;
  Dialog* categoryDialog_ = nullptr;
  Dialog* bonusDialog_ = nullptr;
  Dialog* levelEndDialog_ = nullptr;
  Sprite* statusLabel_ = nullptr;
  GameNode* highlightMover_ = nullptr;
  // What the tokens and the flags need of the board view while it exists.
  BoardTokenSpaces tokenSpaces_;
  BoardFlagLocator flagLocator_;
  // The path dots of the current choice by space number; the path layer keeps them.
  std::array<GameNode*, 74> dots_{};
  std::function<void()> pendingStart_;
  // The ended game's players, most wedges first, for the level end; the player list
  // keeps them.
  std::vector<GamePlayer*> ranking_;
  // The last wedge was won while another pause held the game: the bonus round opens
  // when it resumes.
  bool bonusDue_ = false;
  Ref<Sprite> dieVeil_;

  // Every text of the status line passes here, so that the wedge's flight can hold it.
  void ShowStatusText(const WString& text);
  void ReleaseStatus();
  bool statusHeld_ = false;
  bool statusWaiting_ = false;
  WString waitingStatus_;

  // Set on the host's thread, taken on the game thread.
  std::atomic<bool> focusLost_{false};
};
