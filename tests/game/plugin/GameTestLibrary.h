#pragma once
// What the game libraries of the host's tests do around their own views: the classes
// their definitions name, the host's window, the build's media they run on, the frame
// timer that steps the scenes, word to the host, and a game set up in the rules engine
// in place of a set-up dialog.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/object/Ref.h"
#include "core/storage/PropertyFile.h"
#include "platform/HostGame.h"

class GameController;
class GameNode;
class GameRules;
class PlayerList;
class SceneManager;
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
