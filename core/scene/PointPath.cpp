/*
 * Stores a list of points, measures it and resamples it as a smooth curve. A path whose last point
 * lies on its first counts as closed, and Successor and Predecessor then treat the two as one
 * point; lengths, tangents and smoothing build on these neighbour rules. Bounds are cached and
 * refreshed by AddPoint and Smooth, while after Resize or SetPoint the caller has to run
 * UpdateBounds.
 */
#include "core/scene/PointPath.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/scene/PixelRounding.h"

ORBQUIZ_DEFINE_CLASS_RECORD(PointPath, Object)

namespace {

constexpr float kClosingTolerance = 0.001f;

// The cubic Hermite curve from a to b with tangents ma and mb, at t in 0..1.
double Hermite(double a, double b, double ma, double mb, double t) {
  // Nested form of the cubic: t of 0 leaves a, and at 1 the terms sum to b. With both tangents 0
  // it runs like a smoothstep from a to b.
  return (((2 * a - 2 * b + ma + mb) * t + (3 * b - 3 * a - 2 * ma - mb)) * t + ma) * t + a;
}

}  // namespace

PointPath::~PointPath() = default;

bool PointPath::Resize(int32_t count) {
  if (count < 0) return false;
  if (count == GetCount()) return true;
  if (count == 0) {
    points_.clear();
    points_.shrink_to_fit();
    return true;
  }
  try {
    points_.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool PointPath::AddPoint(int32_t x, int32_t y) {
  try {
    points_.push_back({static_cast<float>(x), static_cast<float>(y)});
  } catch (const std::bad_alloc&) {
    return false;
  }
  UpdateBounds();
  return true;
}

void PointPath::SetPoint(int32_t index, float x, float y) {
  if (index < 0 || index >= GetCount()) return;
  points_[static_cast<size_t>(index)] = {x, y};
}

PathPoint PointPath::GetPoint(int32_t index) const {
  if (index < 0 || index >= GetCount()) return {};
  return points_[static_cast<size_t>(index)];
}

void PointPath::UpdateBounds() {
  if (points_.empty()) {
    boundsX_ = boundsY_ = boundsWidth_ = boundsHeight_ = 0;
    return;
  }
  PathPoint low = points_.front();
  PathPoint high = points_.front();
  for (const PathPoint& point : points_) {
    if (point.x < low.x) low.x = point.x;
    if (point.y < low.y) low.y = point.y;
    if (point.x > high.x) high.x = point.x;
    if (point.y > high.y) high.y = point.y;
  }
  boundsX_ = RoundToPixel(low.x);
  boundsY_ = RoundToPixel(low.y);
  // The difference of the rounded edges, so that x plus width is the rounded right edge: 0.6 to
  // 2.4 gives 1 to 2 and a width of 1, where rounding 1.8 would give 2.
  boundsWidth_ = RoundToPixel(high.x) - boundsX_;
  boundsHeight_ = RoundToPixel(high.y) - boundsY_;
}

bool PointPath::IsClosed() const {
  // A single point would be its own successor's predecessor at index 1, which is not
  // there.
  if (points_.size() < 2) return false;
  const PathPoint& first = points_.front();
  const PathPoint& last = points_.back();
  return std::fabs(last.x - first.x) <= kClosingTolerance &&
         std::fabs(last.y - first.y) <= kClosingTolerance;
}

double PointPath::SegmentLength(int32_t from, int32_t to) const {
  const PathPoint p = GetPoint(from);
  const PathPoint q = GetPoint(to);
  const double dx = static_cast<double>(q.x) - p.x;
  const double dy = static_cast<double>(q.y) - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

double PointPath::GetLength() const {
  double length = 0.0;
  for (int32_t k = 0; k + 1 < GetCount(); ++k) length += SegmentLength(k, Successor(k));
  return length;
}

// A closed path is walked all the way round from any start, so first does not matter there. On an
// open one, a first at or past the last point gives 0.
double PointPath::GetLengthFrom(int32_t first) const {
  if (IsClosed()) return GetLength();
  double length = 0.0;
  for (int32_t k = std::max(first, 0); k + 1 < GetCount(); ++k) length += SegmentLength(k, k + 1);
  return length;
}

// On a closed path of 5 points, 4 lies on 0, so the cycle is 0, 1, 2, 3: 3 leads to 0, and 4 leads
// to 1 like 0 does. An open path wraps from its last index to 0.
int32_t PointPath::Successor(int32_t k) const {
  const int32_t n = GetCount();
  if (IsClosed()) {
    if (k >= n - 1) return 1;
    return k < n - 2 ? k + 1 : 0;
  }
  return k < n - 1 ? k + 1 : 0;
}

// Skips the duplicate end point in the same way: before 0 comes 3 on a closed path of 5 points,
// but 4 on an open one.
int32_t PointPath::Predecessor(int32_t k) const {
  const int32_t n = GetCount();
  if (k > 0) return k - 1;
  if (n == 0) return 0;
  return IsClosed() ? n - 2 : n - 1;
}

// The tangent is the full step from the previous to the next point. Neighbours wrap on an open
// path too, so at point 0 it reaches back to the last point, unless flatEnds zeroes it because 0
// is an end of the range.
PointPath::Tangent PointPath::TangentAt(int32_t k, int32_t first, int32_t last,
                                        bool flatEnds) const {
  if (flatEnds && (k == first || k == last)) return {0.0, 0.0};
  const PathPoint next = GetPoint(Successor(k));
  const PathPoint previous = GetPoint(Predecessor(k));
  return {static_cast<double>(next.x) - previous.x, static_cast<double>(next.y) - previous.y};
}

// Lists the end index of each segment from first to last, found backwards and then reversed: first
// 1 and last 4 on an open path give 2, 3, 4. When first equals last, the walk goes once round
// instead of giving nothing.
std::vector<int32_t> PointPath::SegmentEnds(int32_t first, int32_t last) const {
  const bool closed = IsClosed();
  const int32_t stopAt = Successor(first);
  std::vector<int32_t> ends;
  // The predecessors run through every index of the cycle, so a walk of count steps has
  // met its stop unless the indices allow none (a closed pair walked the wrong way).
  int32_t k = last;
  for (int32_t step = 0; step < GetCount(); ++step) {
    const int32_t j = Predecessor(k);
    ends.push_back(k);
    // On a closed path j can't be the final index, so a first of n - 1 would never match; the
    // successor of first is tested instead.
    if (closed ? k == stopAt : j == first) break;
    k = j;
  }
  std::reverse(ends.begin(), ends.end());
  return ends;
}

void PointPath::AppendSegment(std::vector<PathPoint>& out, int32_t j, int32_t k, Tangent ma,
                              Tangent mb, int32_t steps) const {
  const PathPoint a = GetPoint(j);
  const PathPoint b = GetPoint(k);
  // Adds the start and the steps - 1 points between but not the end, which the next segment adds
  // as its own start. Smooth adds the very last point, so 3 segments of 4 steps make 13 points.
  out.push_back(a);
  for (int32_t i = 1; i < steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    out.push_back({static_cast<float>(Hermite(a.x, b.x, ma.x, mb.x, t)),
                   static_cast<float>(Hermite(a.y, b.y, ma.y, mb.y, t))});
  }
}

bool PointPath::Smooth(PointPath* destination, int32_t first, int32_t last, int32_t steps,
                       bool flatEnds) const {
  if (destination == nullptr) return false;
  const int32_t n = GetCount();
  std::vector<PathPoint> out;
  try {
    // Fewer than two points have no segment, so they are copied as they are.
    if (n < 2) {
      out = points_;
    } else {
      first = std::clamp(first, 0, n - 1);
      last = std::clamp(last, 0, n - 1);
      // One step is the least and gives back just the path's own points.
      steps = std::max(steps, 1);
      for (int32_t k : SegmentEnds(first, last)) {
        const int32_t j = Predecessor(k);
        AppendSegment(out, j, k, TangentAt(j, first, last, flatEnds),
                      TangentAt(k, first, last, flatEnds), steps);
      }
      out.push_back(GetPoint(last));
    }
  } catch (const std::bad_alloc&) {
    // The destination has not been touched yet, so running out of memory leaves it as it was.
    return false;
  }
  // Built apart first: the destination may be this path.
  destination->points_ = std::move(out);
  destination->UpdateBounds();
  return true;
}

bool PointPath::Smooth(int32_t first, int32_t last, int32_t steps, bool flatEnds) {
  return Smooth(this, first, last, steps, flatEnds);
}
