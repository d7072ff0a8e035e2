#pragma once
// A node that can be turned and scaled about its anchor point. The sprite is one; the
// scale and angle tweens drive any node of this kind and leave other nodes alone.

#include "core/scene/GameNode.h"

class TransformableNode : public GameNode {
  ORBQUIZ_CLASS_RECORD()
 public:
  using GameNode::GameNode;
  ~TransformableNode() override;

  virtual void SetRotation(float radians) = 0;
  virtual void SetScale(float factor) = 0;
};
