#include "core/scene/AnimationTree.h"

#include <vector>

#include "core/object/KeepAlive.h"
#include "core/object/Ref.h"
#include "core/scene/GameNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(AnimationTree, ModifierGroup)

AnimationTree::AnimationTree() {
  Finish();
  inTree_ = true;
  SetName("AnimationTree");
}

AnimationTree::~AnimationTree() = default;

void AnimationTree::Update(int32_t) {}

// The position of the per-frame walk. Every modifier it holds is counted, because a
// modifier's update may move that modifier, its neighbours or its parent, or release
// the tree's reference to any of them.
struct AnimationTree::Walk {
  const Modifier* root;
  Modifier* at;
  // The sibling visited just before `at`; null when `at` is a first child.
  Ref<Modifier> previous;

  void Descend() {
    previous = nullptr;
    at = at->firstChild_;
  }

  // Goes to what follows the subtree of `from`: its next sibling, or that of its nearest
  // ancestor that has one. Past the root, or outside the tree, the walk ends.
  void Leave(Modifier* from) {
    while (from != root && from->parent_ != nullptr && from->nextSibling_ == nullptr) {
      from = from->parent_;
    }
    if (from == root || from->parent_ == nullptr) {
      at = nullptr;
      return;
    }
    previous = from;
    at = from->nextSibling_;
  }

  // `at` left its place during its update: go on behind the place it left.
  void Resume(Modifier* parent, Modifier* next) {
    if (next != nullptr && next->parent_ == parent) {
      at = next;
    } else if (previous && previous->parent_ == parent) {
      Leave(previous.get());
    } else if (!previous && parent != nullptr && parent->firstChild_ != nullptr) {
      at = parent->firstChild_;
    } else if (parent != nullptr) {
      Leave(parent);
    } else {
      at = nullptr;
    }
  }
};

void AnimationTree::Update(Modifier* root, int32_t elapsed) {
  if (root == nullptr) return;
  const KeepAlive keepRoot(root);
  Walk walk{root, root, nullptr};
  while (walk.at != nullptr) {
    Modifier* at = walk.at;
    Ref<Modifier> current(at != root ? at : nullptr);
    Ref<Modifier> parent(at->parent_);
    Ref<Modifier> next(at->nextSibling_);
    if (!at->IsFinished()) at->Update(elapsed);
    if (at != root && at->parent_ != parent.get()) {
      walk.Resume(parent.get(), next.get());
    } else if (at->IsFinished() && at->firstChild_ != nullptr) {
      walk.Descend();
    } else {
      walk.Leave(at);
    }
  }
}

namespace {

struct SweepFrame {
  Modifier* modifier;
  Ref<Modifier> hold;
  // The child to sweep next, taken before its predecessor is swept.
  Ref<Modifier> next;
};

}  // namespace

void AnimationTree::Sweep(Modifier* root) {
  if (root == nullptr) return;
  const KeepAlive keepRoot(root);
  std::vector<SweepFrame> stack;
  stack.push_back({root, nullptr, root->firstChild_});
  while (!stack.empty()) {
    if (stack.back().next) {
      Ref<Modifier> child = std::move(stack.back().next);
      stack.back().next = child->nextSibling_;
      Modifier* raw = child.get();
      stack.push_back({raw, std::move(child), raw->firstChild_});
      continue;
    }
    SweepFrame done = std::move(stack.back());
    stack.pop_back();
    Modifier* modifier = done.modifier;
    if (modifier->parent_ == nullptr || !modifier->IsFinished()) continue;
    if (IsKindOf<ModifierGroup>(modifier)) continue;
    if (modifier->target_ != nullptr && (modifier->options_ & kFinishTarget) != 0) {
      modifier->target_->SetFinished(true);
    }
    if (modifier->parent_ == nullptr) continue;
    modifier->TakeOutOfTree();
    modifier->target_ = nullptr;
    modifier->Release();  // the tree's reference; the frame's goes with it
  }
}
