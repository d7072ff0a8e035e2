#pragma once
// A scene's clean-up after each frame: finished nodes leave the tree, children before
// parents, and are released with whatever still hangs below them; then the animation
// tree drops its finished modifiers. The root itself is never removed: the scene holds
// it.

#include <cstdint>

#include "core/object/Ref.h"
#include "core/scene/AnimationTree.h"
#include "core/scene/GameNode.h"
#include "core/scene/Task.h"

class CleanupTask : public Task {
  ORBQUIZ_CLASS_RECORD()
 public:
  CleanupTask(GameNode* root, AnimationTree* tree);
  ~CleanupTask() override;

  void Update(int32_t elapsed) override;

  // Removes the finished nodes below `node`, and `node` itself when it is finished and
  // has a parent.
  static void CleanupNode(GameNode* node);

 private:
  static void CleanupChildren(GameNode* node);

  Ref<GameNode> root_;
  Ref<AnimationTree> tree_;
};
