#pragma once
// Fades a still picture of the old scene into a plain colour, waits (when asked to)
// until every requested resource section has loaded, then fades from the colour to a
// still picture of the new scene and finishes.

#include "ui/ModifierCallback.h"
#include "ui/Transition.h"

class Sprite;

class FadeBlackTransition : public Transition {
  ORBQUIZ_CLASS_RECORD()
 public:
  enum Phase : int32_t { kFadingOut = 0, kCovered = 1, kFadingIn = 2 };

  // Reads "time" (ms per half, 1000), "wait" (true) and "color" (0).
  explicit FadeBlackTransition(PropertyNode* node);
  ~FadeBlackTransition() override;

  // Factory creator registered as "FadeBlackTransition".
  static Object* Create(PropertyNode* node);

  void OnShow() override;
  void Update(int32_t elapsed) override;
  void Finish() override;

  int32_t GetPhase() const { return phase_; }
  Sprite* GetOldPicture() const { return oldPicture_; }
  Sprite* GetNewPicture() const { return newPicture_; }
  Sprite* GetOverlay() const { return overlay_; }

 private:
  // Draws the scene as the render pass would into the picture's image.
  static void Snapshot(Scene* scene, Sprite* picture);
  // Whether the loader still has a requested section to load.
  static bool StillLoading();
  void StartFadeIn();
  // A blocking fade of the overlay over "time", then `then` with this transition.
  void Fade(int32_t from, int32_t to, ModifierCallback::Function then);
  static void Covered(void* transition, GameNode* overlay);

  Sprite* oldPicture_ = nullptr;
  Sprite* newPicture_ = nullptr;
  Sprite* overlay_ = nullptr;
  bool wait_ = true;
  int32_t time_ = 1000;
  int32_t phase_ = kFadingOut;
  uint32_t colour_ = 0;
};
