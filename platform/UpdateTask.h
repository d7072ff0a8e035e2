#pragma once
// A scene's per-frame update: the root and every node below it that is neither
// suspended nor finished (a skipped node takes its subtree with it), parents before
// children, then the scene's animation tree.

#include <cstdint>

#include "core/object/Ref.h"
#include "core/scene/AnimationTree.h"
#include "core/scene/GameNode.h"
#include "core/scene/Task.h"

class UpdateTask : public Task {
  ORBQUIZ_CLASS_RECORD()
 public:
  UpdateTask(GameNode* root, AnimationTree* tree);
  ~UpdateTask() override;

  void Update(int32_t elapsed) override;

  // One node's modifiers and then its live children; nodes may leave the tree or be
  // released by what runs.
  static void UpdateNode(GameNode* node, int32_t elapsed);

 private:
  static void UpdateChildren(GameNode* node, int32_t elapsed);

  Ref<GameNode> root_;
  Ref<AnimationTree> tree_;
};
