#pragma once
// The first screen. It becomes current on the first frame while the resource sections
// load behind it, shows their progress on a bar, then invites the player to start and,
// on a left-button release anywhere, switches to the game screen through the default
// transition. A release during loading is remembered: the game screen follows on the
// first frame after loading has finished. It also shows a link text from the host.

#include <cstdint>
#include <string>

#include "ui/Scene.h"

class Button;
class Label;
class Sprite;

class SceneTitle : public Scene {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr const char* kTransition = "TRANSITION_DEFAULT";
  static constexpr const char* kGameScene = "SCENE_GAME";
  static constexpr const char* kJingle = "SOUND_OLVEX";
  static constexpr int32_t kLoadingSleepMs = 100;
  static constexpr int32_t kHandCursor = 3;
  static constexpr int32_t kArrowCursor = 2;

  explicit SceneTitle(PropertyNode* node);
  ~SceneTitle() override;

  // Factory creator registered as "SceneTitle".
  static Object* Create(PropertyNode* node);

  void Load() override;
  void Update(int32_t elapsed) override;
  bool OnLeftUp(int32_t x, int32_t y, uint32_t keys) override;

  // Makes the default transition to the game screen pending; the scene manager
  // switches on its next update.
  void StartGame();

  // The width of the bar's visible part for a progress between 0 and 1; a progress
  // that is not a number, or outside that range, shows nothing or the whole bar.
  static int32_t ProgressWidth(double progress, int32_t barWidth);

  bool IsLoaded() const { return loaded_; }
  bool IsStartRequested() const { return startRequested_; }
  Button* GetStartButton() const { return startButton_; }
  Sprite* GetLoadingBar() const { return loadingBar_; }
  Sprite* GetPlayText() const { return playText_; }
  Label* GetLinkLabel() const { return linkLabel_; }

 private:
  // Whether every requested section has loaded.
  static bool LoadingFinished();
  void ShowReady();
  void ShowProgress();
  void ShowLink();

  // Components of the scene's own tree, which keeps them.
  Button* startButton_ = nullptr;
  Sprite* loadingBar_ = nullptr;
  Sprite* playText_ = nullptr;
  Label* linkLabel_ = nullptr;
  bool loaded_ = false;
  bool startRequested_ = false;
  bool loadingFrameShown_ = false;
};
