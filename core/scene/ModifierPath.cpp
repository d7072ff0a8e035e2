/*
 * Walks a target along a path by distance. Each update turns the clock into an eased share of the
 * total length, WalkTo carries the exact position forward from where the last update left it, the
 * target gets the rounded pixels and AdvanceClock adds the frame. When the time runs out without
 * looping, the next update goes through End instead.
 */
#include "core/scene/ModifierPath.h"

#include <algorithm>

#include "core/scene/PixelRounding.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ModifierPath, ModifierTween)

namespace {

// A null or empty path gives index 0, for which PointOf still has an answer.
int32_t ClampIndex(const PointPath* path, int32_t index) {
  const int32_t count = path == nullptr ? 0 : path->GetCount();
  return std::clamp(index, 0, std::max(count - 1, 0));
}

PathPoint PointOf(const PointPath* path, int32_t index) {
  return path == nullptr ? PathPoint{} : path->GetPoint(index);
}

}  // namespace

ModifierPath::ModifierPath(PointPath* path, int32_t duration, bool looping, bool smoothEasing,
                           int32_t firstIndex)
    : ModifierTween(RoundToPixel(PointOf(path, ClampIndex(path, firstIndex)).x),
                    RoundToPixel(PointOf(path, ClampIndex(path, firstIndex)).y)),
      path_(path),
      firstIndex_(ClampIndex(path, firstIndex)),
      currentIndex_(firstIndex_),
      looping_(looping),
      duration_(duration),
      easing_(smoothEasing ? EaseSmoothstep : EaseLinear) {
  // The base was given rounded coordinates; the exact ones replace them here. The total length is
  // measured once, so later changes to the path do not alter the distance to be walked.
  const PathPoint start = PointOf(path, firstIndex_);
  currentX_ = start.x;
  currentY_ = start.y;
  if (path_) totalLength_ = path_->GetLengthFrom(firstIndex_);
}

ModifierPath::~ModifierPath() = default;

void ModifierPath::Update(int32_t elapsed) {
  const int32_t count = path_ ? path_->GetCount() : 0;
  // A path emptied or cut short since construction has nothing left to walk.
  if (duration_ == 0 || currentIndex_ >= count) done_ = true;
  if (done_) {
    End();
    return;
  }
  const float t = easing_(static_cast<float>(elapsed_) / static_cast<float>(duration_));
  WalkTo(t * totalLength_);
  PlaceTarget(RoundToPixel(currentX_), RoundToPixel(currentY_));
  AdvanceClock(elapsed);
}

// With two segments of 10, reached_ at 4 and a goal of 13, delta is 9 and rest is 6: the first
// segment is passed, reached_ becomes 10, and the target lands 0.3 into the second. A goal at or
// behind reached_ moves nothing.
void ModifierPath::WalkTo(double goal) {
  const int32_t count = path_->GetCount();
  const bool closed = path_->IsClosed();
  double delta = goal - reached_;
  // A legitimate walk passes each segment at most once; the limit only stops a path that
  // was changed under the modifier from keeping the walk going for ever.
  for (int32_t passed = 0; delta > 0 && passed <= 2 * count; ++passed) {
    // An open path ends at its last point; its successor rule would lead back to 0.
    if (!closed && currentIndex_ >= count - 1) break;
    const int32_t next = path_->Successor(currentIndex_);
    const PathPoint p = path_->GetPoint(currentIndex_);
    const PathPoint q = path_->GetPoint(next);
    const double segment = path_->SegmentLength(currentIndex_, next);
    const double rest = segment - (reached_ - segmentStart_);
    // A zero-length segment must be passed here, or the division below would be by 0. A goal
    // exactly on the segment's end is not passed; it gives a fraction of 1.
    if (rest < delta || segment == 0.0) {
      currentIndex_ = next;
      segmentStart_ += segment;
      reached_ = segmentStart_;
      currentX_ = q.x;
      currentY_ = q.y;
      delta -= rest;
      continue;
    }
    const double f = (goal - segmentStart_) / segment;
    currentX_ = static_cast<float>(p.x + (static_cast<double>(q.x) - p.x) * f);
    currentY_ = static_cast<float>(p.y + (static_cast<double>(q.y) - p.y) * f);
    reached_ = goal;
    break;
  }
}

void ModifierPath::AdvanceClock(int32_t elapsed) {
  elapsed_ = AddFrameTime(elapsed_, elapsed);
  if (elapsed_ < duration_) return;
  if (looping_) {
    // Time beyond the duration is dropped: 990 + 33 of 1000 ms restarts at 0, not at 23. The three
    // walk fields must be reset with the clock, as WalkTo only goes forward.
    elapsed_ = 0;
    reached_ = 0.0;
    segmentStart_ = 0.0;
    currentIndex_ = firstIndex_;
    done_ = false;
  } else {
    done_ = true;
    elapsed_ = duration_;
  }
}

void ModifierPath::End() {
  const int32_t count = path_ ? path_->GetCount() : 0;
  if (count > 0) {
    const PathPoint last = path_->GetPoint(count - 1);
    PlaceTarget(RoundToPixel(last.x), RoundToPixel(last.y));
  }
  Finish();
}
