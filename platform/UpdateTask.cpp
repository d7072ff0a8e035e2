#include "platform/UpdateTask.h"

ORBQUIZ_DEFINE_CLASS_RECORD(UpdateTask, Task)

UpdateTask::UpdateTask(GameNode* root, AnimationTree* tree) : root_(root), tree_(tree) {}

UpdateTask::~UpdateTask() = default;

void UpdateTask::Update(int32_t elapsed) {
  if (root_) UpdateNode(root_.get(), elapsed);
  if (tree_) AnimationTree::Update(tree_.get(), elapsed);
}

void UpdateTask::UpdateNode(GameNode* node, int32_t elapsed) {
  const Ref<GameNode> keep(node);
  node->RunModifiers(elapsed);
  UpdateChildren(node, elapsed);
}

void UpdateTask::UpdateChildren(GameNode* node, int32_t elapsed) {
  Ref<GameNode> child(node->GetFirstChild());
  while (child) {
    // Held for its step: a child may detach and release itself, or its next sibling,
    // while it runs.
    Ref<GameNode> next(child->GetNextSibling());
    if (!child->IsSuspended() && !child->IsFinished()) UpdateNode(child.get(), elapsed);
    // The sibling is read after the child has run, so that nodes it adds behind itself
    // run this frame too; a child that left the list hands over to the one read before.
    if (child->GetParent() == node) {
      child = child->GetNextSibling();
    } else if (next && next->GetParent() == node) {
      child = std::move(next);
    } else {
      child = nullptr;
    }
  }
}
