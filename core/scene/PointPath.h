#pragma once
// A counted polyline of float points with a rounded bounding box. A path whose last point
// lies on its first (within 0.001) is closed: its index rules then skip the repeated
// point, so walking it goes round and round. It can rebuild itself, or fill another
// path, as a smooth curve through its points.

#include <cstdint>
#include <vector>

#include "core/object/Object.h"

struct PathPoint {
  float x = 0.0f;
  float y = 0.0f;
};

class PointPath : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  PointPath() = default;
  ~PointPath() override;

  // Sets the number of points; new points are (0, 0). Count 0 frees the array. False
  // for a negative count or when memory runs out, leaving the path as it was.
  bool Resize(int32_t count);
  // Appends a point and recomputes the bounds; false when the array cannot grow.
  bool AddPoint(int32_t x, int32_t y);
  // Index 0 to count - 1; other indices are ignored (set) or answer (0, 0) (get). Setting
  // leaves the bounds alone until UpdateBounds.
  void SetPoint(int32_t index, float x, float y);
  PathPoint GetPoint(int32_t index) const;
  int32_t GetCount() const { return static_cast<int32_t>(points_.size()); }

  // Rounded minima as x and y, rounded maxima minus them as width and height; all 0 for
  // an empty path.
  void UpdateBounds();
  int32_t GetBoundsX() const { return boundsX_; }
  int32_t GetBoundsY() const { return boundsY_; }
  int32_t GetBoundsWidth() const { return boundsWidth_; }
  int32_t GetBoundsHeight() const { return boundsHeight_; }

  // The last point within 0.001 of the first in x and in y; never for fewer than two
  // points.
  bool IsClosed() const;
  // The lengths of the segments from each of the first count - 1 points to its successor.
  double GetLength() const;
  // Length of the segments from `first` to the end; the whole length of a closed path.
  double GetLengthFrom(int32_t first) const;
  double SegmentLength(int32_t from, int32_t to) const;

  // Index rules. On a closed path the successor of the last point is 1 and the
  // predecessor of 0 is count - 2; on an open path they wrap to 0 and count - 1. Both
  // answer 0 for an empty path.
  int32_t Successor(int32_t k) const;
  int32_t Predecessor(int32_t k) const;

  // Fills `destination` (which may be this path) with a cubic Hermite curve through the
  // points from `first` to `last`: each control point followed by steps - 1 samples of
  // its segment, then the last point. The tangent at a point is the difference of its
  // neighbours, 0 at both ends with `flatEnds`. Steps below 1 count as 1 (no samples).
  // A path of fewer than two points is copied as it is. False for a null destination or
  // when memory runs out.
  bool Smooth(PointPath* destination, int32_t first, int32_t last, int32_t steps,
              bool flatEnds) const;
  // Replaces this path by its smoothed form.
  bool Smooth(int32_t first, int32_t last, int32_t steps, bool flatEnds);

 private:
  struct Tangent {
    double x;
    double y;
  };
  Tangent TangentAt(int32_t k, int32_t first, int32_t last, bool flatEnds) const;
  // The end points of the segments from `first` to `last`, in path order; each segment
  // starts at its end's predecessor.
  std::vector<int32_t> SegmentEnds(int32_t first, int32_t last) const;
  void AppendSegment(std::vector<PathPoint>& out, int32_t j, int32_t k, Tangent ma, Tangent mb,
                     int32_t steps) const;

  int32_t boundsX_ = 0;
  int32_t boundsY_ = 0;
  int32_t boundsWidth_ = 0;
  int32_t boundsHeight_ = 0;
  std::vector<PathPoint> points_;
};
