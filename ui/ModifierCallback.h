#pragma once
// Calls a function once, with its data and the target, and finishes; the finished bit is
// set first, so the function may end the modifier's owner.

#include "core/scene/GameNode.h"
#include "core/scene/Modifier.h"

class ModifierCallback : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  using Function = void (*)(void* data, GameNode* target);

  ModifierCallback(Function function, void* data);
  ~ModifierCallback() override;

  void Update(int32_t elapsed) override;

 private:
  void* data_;
  Function function_;
};
