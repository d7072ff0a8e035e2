#include "platform/CleanupTask.h"

#include "platform/NodeWalk.h"

ORBQUIZ_DEFINE_CLASS_RECORD(CleanupTask, Task)

CleanupTask::CleanupTask(GameNode* root, AnimationTree* tree) : root_(root), tree_(tree) {}

CleanupTask::~CleanupTask() = default;

void CleanupTask::Update(int32_t) {
  if (root_) CleanupChildren(root_.get());
  if (tree_) AnimationTree::Sweep(tree_.get());
}

void CleanupTask::CleanupNode(GameNode* node) {
  const Ref<GameNode> keep(node);
  CleanupChildren(node);
  if (!node->IsFinished() || node->GetParent() == nullptr) return;
  // Detach clears the links and the finished flag and hands over the tree's reference.
  node->Detach();
  node->Release();
}

void CleanupTask::CleanupChildren(GameNode* node) { ForEachChild(node, &CleanupNode); }
