#pragma once
// The walk over a node's children that the scene passes share. What a visit runs may
// take nodes out of the tree or release them: the child visited and the sibling read
// before the visit are held, the next sibling is read after the visit so that nodes
// added behind it are visited too, and a child that left the list hands over to the
// sibling read before (when that one is still in the list).

#include <utility>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"

template <class Visit>
void ForEachChild(GameNode* parent, Visit&& visit) {
  Ref<GameNode> child(parent->GetFirstChild());
  while (child) {
    Ref<GameNode> next(child->GetNextSibling());
    visit(child.get());
    if (child->GetParent() == parent) {
      child = child->GetNextSibling();
    } else if (next && next->GetParent() == parent) {
      child = std::move(next);
    } else {
      child = nullptr;
    }
  }
}
