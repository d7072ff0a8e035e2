#pragma once
// A scene's drawing pass: the current scene's own picture, then the visible, unfinished
// sprites below the root, depth first, parents before children and later siblings over
// earlier ones, into the window's canvas.

#include <cstdint>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"
#include "core/scene/Task.h"
#include "platform/graphics/Canvas.h"

class Sprite;

// The scene whose own Draw comes first each frame (the scene manager registers it), or
// null.
using CurrentSceneSource = Sprite* (*)();

class RenderTask : public Task {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit RenderTask(GameNode* root);
  ~RenderTask() override;

  // Draws nothing without a canvas.
  void Update(int32_t elapsed) override;

  // Draws into `canvas` in place of the window's (null: the window's again).
  void SetCanvas(Canvas* canvas) { canvas_ = canvas; }

  static void SetCurrentSceneSource(CurrentSceneSource source);

 private:
  Ref<GameNode> root_;
  Ref<Canvas> canvas_;
};

// Draws the node and everything below it. A sprite whose clip-children flag is set
// limits its whole subtree by its clip rectangle, inside whatever clip its ancestors
// set; the canvas is translated to each node for its children.
void DrawNodeTree(Canvas* canvas, GameNode* node);
