#pragma once
// The game's screens and dialogs without a running game: every class registered, the
// game keys and the dialog timing set, a 640 x 480 game window without a display, a
// scene manager, the dialog store read from the test's definitions (a game screen of
// imageless parts, a title screen, the pause and menu dialogs and plain game dialogs)
// and, for the tests that need them, the sound device and the portal services.

#include <gtest/gtest.h>

#include <string>

#include "core/object/Ref.h"
#include "platform/GameWindow.h"
#include "tests/support/TempDir.h"
#include "ui/Dialog.h"
#include "ui/SceneManager.h"

class SceneGame;

class GameScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The test definitions' scene `name`, made, registered under the name and current.
  Scene* MakeCurrent(const std::string& name);
  SceneGame* MakeGameScreen();
  // One frame of the scene manager.
  void Frame(int32_t elapsed = 16) { manager->Update(elapsed); }
  // Frames until `ms` have passed.
  void Run(int32_t ms);
  static void StartPortal();

  // Definitions a test adds to the shared ones.
  virtual std::string MoreDefinitions() const { return ""; }

  TempDir dir;
  Ref<GameWindow> window;
  Ref<SceneManager> manager;
};

// The game screen with a one-player time-attack game of the profile "ann" built on it,
// its players not yet shown.
class TimeAttackScreenTest : public GameScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  static int32_t GameState();

  SceneGame* game = nullptr;
};

// Definitions used by the tests; the fade of the game dialogs takes 100 ms.
extern const char kScreenDefinitions[];
constexpr int32_t kTestFadeMs = 100;
constexpr int32_t kTestDarkAlpha = 96;
