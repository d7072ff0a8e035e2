#include "platform/CleanupTask.h"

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

void CleanupTask::CleanupChildren(GameNode* node) {
  Ref<GameNode> child(node->GetFirstChild());
  while (child) {
    // Read before the visit, which may release the child; held, since a destructor may
    // take the next one out too.
    Ref<GameNode> next(child->GetNextSibling());
    CleanupNode(child.get());
    child = next && next->GetParent() == node ? std::move(next) : Ref<GameNode>();
  }
}
