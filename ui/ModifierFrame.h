#pragma once
// Steps its sprite's frames, one every frame time, for a number of passes or forever.
// Keys: "loopcount" (default -1, forever) and "frametime" (milliseconds, default 100).

#include <cstdint>

#include "core/properties/PropertyNode.h"
#include "core/scene/Modifier.h"

class ModifierFrame : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int32_t kDefaultFrameTime = 100;

  // A frame time below 1 ms is taken as 1 ms, so that an update always ends.
  ModifierFrame(int32_t loopCount, int32_t frameTime);
  explicit ModifierFrame(PropertyNode* node);
  ~ModifierFrame() override;

  // Factory creator registered as "ModifierFrame".
  static Object* Create(PropertyNode* node);

  // Finishes at once on a target that is not a sprite.
  void Update(int32_t elapsed) override;

  int32_t GetLoopCount() const { return loopCount_; }
  int32_t GetFrameTime() const { return frameTime_; }

 private:
  int32_t loopCount_;
  int32_t frameTime_;
  int32_t accumulated_ = 0;
  bool atEnd_ = false;
};
