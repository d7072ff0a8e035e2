#pragma once
// The wedge piece of the game screen. It fades in over a question that can win a wedge,
// spirals into the board's middle and flies into the current player's panel when the
// wedge is won, or shakes, shrinks and vanishes in a puff of smoke when it is missed.
// While it fades in or flies it throws bursts of sparkles around itself.
//
// Each animation appends to the modifiers already running, so one started while another
// still runs begins when that one's blocking steps are over; its done call-back is
// invoked once, from the game thread's modifier walk, when that animation ends (not
// when an earlier one still running ends).

#include <cstdint>
#include <deque>

#include "ui/ModifierCallback.h"
#include "ui/Sprite.h"

class GameNode;

// Throws one sparkle beside `anchor`: an additive sprite of sparkle set `set` at (x, y)
// in the anchor's parent, drawn beneath the anchor, that plays its frames once and goes.
void SpawnSparkle(GameNode* anchor, int32_t x, int32_t y, int32_t set);

class UIWedge : public Sprite {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int32_t kCategoryCount = 6;

  // Built hidden from a sprite description.
  explicit UIWedge(PropertyNode* node);
  ~UIWedge() override;

  // Factory creator registered as "UIWedge".
  static Object* Create(PropertyNode* node);

  // Shows the picture of a category (0 to 5); another value keeps the picture.
  void SetCategory(int category);
  // Puts the wedge at its rest place and fades it in with sparkles, dropping whatever it
  // was doing and the call-back of an animation that has not ended.
  void Show();
  // The won wedge's spiral into the board's middle.
  void MoveToMiddle(void* context, ModifierCallback::Function function);
  // The won wedge's flight into the wedge slot of the current player's panel.
  void MoveToToken(void* context, ModifierCallback::Function function);
  // The missed wedge's shake, shrink and puff of smoke.
  void ShakeAndVanish(void* context, ModifierCallback::Function function);

  // Throws the sparkle bursts while sparkling.
  void Update(int32_t elapsed) override;

  // The spiral's start angle for the wedge's offset from the centre, in (-pi, pi]; 0 on
  // the centre itself.
  static float SpiralStartAngle(int32_t dx, int32_t dy);

  int GetCategory() const { return category_; }
  bool IsSparkling() const { return sparkling_; }
  int32_t GetSparkleSpread() const { return sparkleSpread_; }
  int32_t GetSparkleCountdown() const { return sparkleCountdown_; }
  int32_t GetSparkleMinInterval() const { return sparkleMinInterval_; }
  int32_t GetSparkleSpan() const { return sparkleSpan_; }

 private:
  struct DoneCallback {
    void* context;
    ModifierCallback::Function function;
  };

  // Chain ends, each with the wedge as data.
  static void StartSparkles(void* wedge, GameNode* target);
  static void EndAnimation(void* wedge, GameNode* target);
  static void EndMoveToToken(void* wedge, GameNode* target);
  static void EndVanish(void* wedge, GameNode* target);

  void ThrowSparkles();
  // Rest position and the picture's anchor offset.
  void PutAtRest();
  // Ends the puff and the sound node of an earlier animation.
  void StopEffects();
  void ExpectEnd(void* context, ModifierCallback::Function function);
  void InvokeDone();
  void StartSparkling(int32_t minInterval, int32_t span, int32_t spread);
  void StartFlightSparkles();
  // The current player's panel slot for the wedge's category, or null.
  Sprite* FindTargetSlot() const;
  static int CurrentPlayerIndex();

  int category_ = -1;
  bool sparkling_ = false;
  int32_t sparkleSpread_ = 0;
  int32_t sparkleCountdown_ = 0;
  int32_t sparkleMinInterval_ = 0;
  int32_t sparkleSpan_ = 0;
  // The call-backs of the animations started and not ended yet, oldest first.
  std::deque<DoneCallback> pendingDone_;
};
