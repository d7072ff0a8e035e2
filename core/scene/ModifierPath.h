#pragma once
// Moves its target along a PointPath by arc length over a duration, optionally eased and
// looping; without looping it ends exactly on the path's last point.

#include <cstdint>

#include "core/object/Ref.h"
#include "core/scene/Easing.h"
#include "core/scene/ModifierTween.h"
#include "core/scene/PointPath.h"

class ModifierPath : public ModifierTween {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Starts at point `firstIndex` (pulled into the path). On an open path the walk covers
  // the length from that point to the end; a closed path is walked once round. Smooth
  // easing selects EaseSmoothstep, otherwise EaseLinear. Holds a reference to the path.
  ModifierPath(PointPath* path, int32_t duration, bool looping, bool smoothEasing,
               int32_t firstIndex);
  ~ModifierPath() override;

  void Update(int32_t elapsed) override;

  PointPath* GetPath() const { return path_.get(); }
  double GetTotalLength() const { return totalLength_; }
  int32_t GetCurrentIndex() const { return currentIndex_; }
  int32_t GetElapsed() const { return elapsed_; }
  bool IsLooping() const { return looping_; }

 private:
  // Advances the exact position to arc length `goal`, passing whole segments first.
  void WalkTo(double goal);
  void AdvanceClock(int32_t elapsed);
  // Puts the target on the last point and finishes.
  void End();

  Ref<PointPath> path_;
  double totalLength_ = 0.0;
  double reached_ = 0.0;
  double segmentStart_ = 0.0;
  int32_t firstIndex_ = 0;
  int32_t currentIndex_ = 0;
  bool looping_;
  int32_t elapsed_ = 0;
  int32_t duration_;
  EaseFunction easing_;
};
