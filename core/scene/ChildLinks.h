#pragma once
// The link work shared by the two intrusive trees, scene nodes and animation-tree
// modifiers: each parent points at its first child, each child at its next sibling.
// The classes make these templates friends so that they can reach the links.

// Makes the link that points at `node` in `parent`'s child list (the parent's first-child
// link or the previous sibling's next link) point at `replacement` instead. Nothing
// changes when `node` is not in the list.
template <class T>
void ReplaceChildLink(T* parent, T* node, T* replacement) {
  if (parent->firstChild_ == node) {
    parent->firstChild_ = replacement;
    return;
  }
  for (T* child = parent->firstChild_; child != nullptr; child = child->nextSibling_) {
    if (child->nextSibling_ == node) {
      child->nextSibling_ = replacement;
      return;
    }
  }
}

// Links `node` behind the last child of `parent`; its own parent link is the caller's.
template <class T>
void AppendChildLink(T* parent, T* node) {
  node->nextSibling_ = nullptr;
  if (parent->firstChild_ == nullptr) {
    parent->firstChild_ = node;
    return;
  }
  T* last = parent->firstChild_;
  while (last->nextSibling_ != nullptr) last = last->nextSibling_;
  last->nextSibling_ = node;
}
