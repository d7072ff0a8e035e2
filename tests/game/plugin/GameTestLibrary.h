#pragma once
// What the game libraries of the host's tests do around their own views: the classes
// their definitions name, the host's window, the build's media they run on, the frame
// timer that steps the scenes, word to the host, and a game set up in the rules engine
// in place of a set-up dialog; and the whole game with a solitaire game in place of its
// time-attack set-up.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/object/Ref.h"
#include "core/storage/PropertyFile.h"
#include "game/OrbquizGame.h"
#include "platform/HostGame.h"
#include "rules/GameListener.h"

class GameController;
class GameNode;
class GamePlayer;
class GameRules;
class OrbquizVintarPlayer;
class PlayerList;
class SceneGame;
class SceneManager;
class Sprite;
class UIBoard;

class GameTestLibrary : public HostGame {
 public:
  void OnHostNotification(int32_t, int32_t) override {}
  void Frame() override;

 protected:
  // The classes registered beyond the core's, the platform's and the toolkit's.
  enum Classes { kToolkitClasses = 0, kRulesClasses = 1, kGameClasses = 2 };

  // The host's part of Init, the classes and the window; false when there is no window.
  bool OpenWindow(HostInterface* host, HWND window, const std::string& name, int32_t width,
                  int32_t height, int classes);
  // OpenWindow, then the build folder's constants, definitions and media.dat with the
  // resource sections named; false when either fails.
  bool OpenOnBuildMedia(HostInterface* host, HWND window, const std::string& name, int32_t width,
                        int32_t height, int classes, std::initializer_list<const char*> sections);
  // OpenOnBuildMedia with the whole game's classes and the game screen's resources.
  bool OpenOnGameScreenMedia(HostInterface* host, HWND window, const std::string& name,
                             int32_t width, int32_t height);
  // The end of a run, after the frame timer and the library's own views have gone
  // (ReleaseBuildMedia).
  void ReleaseMedia();
  // Steps the scenes and draws the window at 60 frames a second from now on.
  static void StartFrames(SceneManager* manager);
  void Tell(const std::string& text);

 private:
  Ref<PropertyFile> constants_;
};

// The rules of a game of the mode played to six wedges.
Ref<GameRules> SixWedgeRules(int32_t mode);
// Starts the controller's game on the rules with the players named, in their colours,
// and a fresh turn; the controller's players, or nullptr when the game did not start.
PlayerList* StartRulesGame(GameController* controller, GameRules* rules,
                           const std::vector<std::pair<std::string, int32_t>>& players);
// The game's board as it stands once built up, without the build-up, as the root's child.
UIBoard* AddBuiltBoard(GameNode* root);

// The numbers of a list such as "4,2,6".
std::vector<int32_t> ParseList(const std::string& text);
// Seeds the shared generator so that its next draw throws `roll` (1 to 6) as the die does.
void SeedForRoll(int32_t roll);

// The window point in the middle of the sprite, wherever its anchor sits; "-1 -1" without
// a sprite.
std::string CentreOf(const Sprite* sprite);

// The whole game, whose web edition only sets up time attack, with a solitaire game
// started through the rules engine in place of the time-attack set-up once the game
// screen shows it. The profile's tutorial hints are switched off as soon as start-up has
// read it. From the start of that game on, the library hears the game's events, and
// tells the host "solitaire".
class SolitaireTestGame : public OrbquizGame, public GameListener {
 public:
  ~SolitaireTestGame() override;
  void Frame() override;

 protected:
  // The game started on the controller for the profile's player: by default a solitaire
  // game of six wedges for that player alone. Its players, or nullptr when it did not
  // start.
  virtual PlayerList* StartGame(GameController* controller, OrbquizVintarPlayer* profile);
  // Each frame's own work once the set-up has been replaced, before and after the game's.
  virtual void BeforePlayFrame() {}
  virtual void AfterPlayFrame() {}

  // The game screen when it is the current scene, or nullptr.
  static SceneGame* CurrentGameScreen();
  // Gives the player every wedge, as its panel on the game screen shows.
  static void GiveEveryWedge(GamePlayer* player);
  void Tell(const std::string& text);
  // "over <right> <wrong> <timeouts> <score>" of the player.
  void TellResults(const GamePlayer* player);

 private:
  enum class Stage { kHints, kSetUp, kPlay };

  bool ReplaceSetUp();
  void StartInPlaceOfSetUp();

  Stage stage_ = Stage::kHints;
};
