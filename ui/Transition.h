#pragma once
// A scene played between the old scene and the new one: it knows both (without holding
// them; the scene manager does), shows the new one when it is ready and at the end
// hands it to the scene manager as the next scene.

#include "ui/Scene.h"

class Transition : public Scene {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit Transition(PropertyNode* node);
  ~Transition() override;

  // The from-scene's widgets get no more input.
  void OnShow() override;
  virtual void SetScenes(Scene* from, Scene* to);
  // Shows the to-scene (loading it on its first show) without giving it input yet.
  virtual void ShowTarget();
  // The to-scene becomes the scene manager's next scene and, when enabled, gets input.
  virtual void Finish();

  Scene* GetFrom() const { return from_; }
  Scene* GetTo() const { return to_; }
  bool GetEnableTargetInput() const { return enableTargetInput_; }
  void SetEnableTargetInput(bool enable) { enableTargetInput_ = enable; }

 private:
  Scene* from_ = nullptr;
  Scene* to_ = nullptr;
  bool enableTargetInput_ = true;
};

// For a ModifierCallback at the end of a fade: calls the transition's Finish.
void TransitionSwapCallback(void* transition, GameNode* target);
