#pragma once
// The scan filler behind the canvas's polygon fills: even-odd scan conversion of a
// closed path (the last point joined to the first) with an active edge list, sampling
// at pixel centres, into a coverage value 0 to 255 per pixel of the target; the
// anti-aliased form adds coverage ramps along the edges. The coverage is then drawn
// through the canvas (each covered pixel plotted at the canvas alpha scaled by its
// coverage) or, in channel mode, written into one channel of a 32-bit target. The path
// is placed by the canvas origin; every write stays inside the clip and the target.
// One filler serves one fill; it keeps no state outside itself.

#include <cstdint>
#include <vector>

#include "core/scene/PointPath.h"

class Canvas;

class PolygonFiller {
 public:
  PolygonFiller() = default;
  virtual ~PolygonFiller();
  PolygonFiller(const PolygonFiller&) = delete;
  PolygonFiller& operator=(const PolygonFiller&) = delete;

  // Makes the fill write `channel` (0 alpha, 1 red, 2 green, 3 blue) with `value` instead
  // of drawing through the canvas.
  void SetChannelMode(int32_t channel, int32_t value);
  void Fill(PointPath* path, Canvas* canvas);
  void FillAntialiased(PointPath* path, Canvas* canvas);

  // The coverage computed by the last fill, row after row over the target.
  const std::vector<int32_t>& GetCoverage() const { return coverage_; }

 private:
  struct Edge {
    double x;
    double dx;
    int32_t vertex;
  };

  bool Begin(PointPath* path, Canvas* canvas);
  void Scan(bool ramps);
  void Enter(int32_t vertex, double y);
  void Leave(int32_t vertex);
  void WriteRamps(const Edge& left, const Edge& right, int32_t y, int32_t xl, int32_t xr);
  void SteepRamp(const Edge& edge, bool left, int32_t y, int32_t column);
  void ShallowRamp(const Edge& edge, bool left, int32_t y, int32_t xl, int32_t xr);
  bool Covered(int32_t x, int32_t y) const;
  int32_t& At(int32_t x, int32_t y);
  void Draw();
  void DrawThroughCanvas();
  void DrawChannel();

  Canvas* canvas_ = nullptr;
  std::vector<PathPoint> points_;
  std::vector<int32_t> coverage_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Edge> active_;
  int32_t channel_ = 0;
  int32_t value_ = 0;
  bool channelMode_ = false;
};
