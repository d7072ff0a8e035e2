#pragma once
// The root of a scene's tree of chained modifiers, and the per-frame walk and sweep.

#include <cstdint>

#include "core/scene/Modifier.h"

class AnimationTree : public ModifierGroup {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Finished and in a tree from the start, so its children run at once; named
  // "AnimationTree".
  AnimationTree();
  ~AnimationTree() override;

  // The root itself does nothing.
  void Update(int32_t elapsed) override;

  // One frame, pre-order without recursion: each unfinished modifier is updated; a
  // finished one lets its children run in the same frame. Modifiers may move, finish or
  // lose their targets while the walk runs.
  static void Update(Modifier* root, int32_t elapsed);
  // Removes finished modifiers (never a group), children first; a removed modifier's
  // children take its place. Without recursion.
  static void Sweep(Modifier* root);

 private:
  struct Walk;
};
