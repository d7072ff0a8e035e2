#pragma once
// A blocking modifier that only waits: for a time, for a node to run out of modifiers,
// or for another modifier to finish.

#include <cstdint>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"
#include "core/scene/Modifier.h"

class ModifierWait : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit ModifierWait(int32_t milliseconds);
  // Holds a reference to the node until the wait is destroyed.
  explicit ModifierWait(GameNode* node);
  // Holds a reference to the modifier until the wait is destroyed.
  explicit ModifierWait(Modifier* modifier);
  ~ModifierWait() override;

  void Update(int32_t elapsed) override;

  int32_t GetRemaining() const { return remaining_; }
  GameNode* GetAwaitedNode() const { return awaitedNode_.get(); }
  Modifier* GetAwaitedModifier() const { return awaitedModifier_.get(); }

 private:
  int32_t remaining_ = 0;
  Ref<Modifier> awaitedModifier_;
  Ref<GameNode> awaitedNode_;
};
