#include "platform/UpdateTask.h"

#include "platform/NodeWalk.h"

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
  ForEachChild(node, [elapsed](GameNode* child) {
    if (!child->IsSuspended() && !child->IsFinished()) UpdateNode(child, elapsed);
  });
}
