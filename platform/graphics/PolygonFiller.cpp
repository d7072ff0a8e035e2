/*
 * Turns a path into a coverage grid the size of the target surface, then draws that grid. Both
 * fill entries run Begin, Scan and Draw in that order. Begin sizes and zeroes the grid and moves
 * the points into surface coordinates, Scan walks the rows with the active edges, and Draw reads
 * the result. The anti-aliased fill scans twice over the same grid, the second pass replacing full
 * coverage along the edges with partial values.
 */
#include "platform/graphics/PolygonFiller.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/PixelBlend.h"
#include "platform/graphics/SurfaceLock.h"

namespace {

// A row or column bound as an int, held inside [lo, hi] (the range is never empty here).
int32_t Bound(double value, int32_t lo, int32_t hi) {
  // Clamping comes before the cast because converting an out-of-range double to int is undefined.
  return static_cast<int32_t>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

// The partial coverage c (1 to 254) applied to an alpha or a channel value: value x c / 255.
int32_t Scaled(int32_t value, int32_t c) { return c >= 255 ? value : value * c / 255; }

}  // namespace

PolygonFiller::~PolygonFiller() = default;

// The mode lasts for one fill: both fill methods clear it at their end, even when nothing was
// drawn.
void PolygonFiller::SetChannelMode(int32_t channel, int32_t value) {
  channelMode_ = true;
  channel_ = channel;
  value_ = value;
}

// Coverage is cleared before the points are checked, so a rejected path leaves an all-zero grid. A
// NaN or infinite coordinate rejects the whole path, since the sorting and slopes in Scan need
// finite numbers.
bool PolygonFiller::Begin(PointPath* path, Canvas* canvas) {
  canvas_ = canvas;
  Surface* surface = canvas->GetSurface();
  width_ = surface->GetWidth();
  height_ = surface->GetHeight();
  coverage_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
  points_.clear();
  const auto ox = static_cast<float>(canvas->GetOriginX());
  const auto oy = static_cast<float>(canvas->GetOriginY());
  for (int32_t i = 0; i < path->GetCount(); ++i) {
    const PathPoint p = path->GetPoint(i);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    points_.push_back({p.x + ox, p.y + oy});
  }
  // Fewer than three points enclose nothing.
  return points_.size() >= 3 && width_ > 0 && height_ > 0;
}

void PolygonFiller::Fill(PointPath* path, Canvas* canvas) {
  if (path != nullptr && canvas != nullptr && Begin(path, canvas)) {
    Scan(false);
    Draw();
  }
  channelMode_ = false;
}

void PolygonFiller::FillAntialiased(PointPath* path, Canvas* canvas) {
  if (path != nullptr && canvas != nullptr && Begin(path, canvas)) {
    Scan(false);
    // The ramps must come second: the plain pass writes 255 outright and would erase them, and
    // ShallowRamp looks at the plain coverage of neighbouring rows.
    Scan(true);
    Draw();
  }
  channelMode_ = false;
}

int32_t& PolygonFiller::At(int32_t x, int32_t y) {
  return coverage_[static_cast<size_t>(y) * width_ + x];
}

// Rows outside the target count as uncovered. The column is not checked, so the caller must have x
// in range.
bool PolygonFiller::Covered(int32_t x, int32_t y) const {
  if (y < 0 || y >= height_) return false;
  return coverage_[static_cast<size_t>(y) * width_ + x] != 0;
}

// Adds the edge from `vertex` to its successor, with x taken at the centre of row y. An edge from
// (2, 0) to (6, 4) has dx 1 and enters row 0 at x 2.5. Scan calls this only when one end lies at
// or above the centre and the other below it, so the division is never by zero.
void PolygonFiller::Enter(int32_t vertex, double y) {
  const int32_t n = static_cast<int32_t>(points_.size());
  const PathPoint& p = points_[vertex];
  const PathPoint& q = points_[(vertex + 1) % n];
  const PathPoint& a = p.y < q.y ? p : q;
  const PathPoint& b = p.y < q.y ? q : p;
  const double dx = (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
  active_.push_back({dx * (y + 0.5 - a.y) + a.x, dx, vertex});
}

// Finding no edge is normal: one that ended above the first scanned row was never entered.
void PolygonFiller::Leave(int32_t vertex) {
  const auto found = std::find_if(active_.begin(), active_.end(),
                                  [vertex](const Edge& e) { return e.vertex == vertex; });
  if (found != active_.end()) active_.erase(found);
}

void PolygonFiller::Scan(bool ramps) {
  const int32_t n = static_cast<int32_t>(points_.size());
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](int32_t a, int32_t b) { return points_[a].y < points_[b].y; });
  const double lowest = static_cast<double>(points_[order.front()].y) - 0.5;
  const double highest = static_cast<double>(points_[order.back()].y) - 0.5;
  // The plain pass samples rows whose centres lie inside; the ramps also the rows cut.
  const double first = ramps ? std::trunc(lowest) : std::ceil(lowest);
  const double last = ramps ? std::trunc(highest) : std::floor(highest);
  // A shape lying between two row centres stops here in the plain pass: y from 2.6 to 3.4 gives
  // first 3 and last 2.
  if (last < 0 || first > height_ - 1 || first > last) return;
  const int32_t y0 = Bound(first, 0, height_ - 1);
  const int32_t y1 = Bound(last, 0, height_ - 1);
  active_.clear();
  int32_t k = 0;
  for (int32_t y = y0; y <= y1; ++y) {
    const double centre = y + 0.5;
    // Takes the vertices reached since the previous row's centre; the first row also takes every
    // vertex above it. A neighbour at or above the previous centre means the joining edge ends
    // here, one below this centre means it starts here. An edge with both ends between the two
    // centres, such as a horizontal one, is never entered.
    for (; k < n && points_[order[k]].y <= centre; ++k) {
      const int32_t i = order[k];
      const int32_t p = i == 0 ? n - 1 : i - 1;
      const int32_t s = i == n - 1 ? 0 : i + 1;
      if (points_[p].y <= y - 0.5) {
        Leave(p);
      } else if (points_[p].y > centre) {
        Enter(p, y);
      }
      if (points_[s].y <= y - 0.5) {
        Leave(i);
      } else if (points_[s].y > centre) {
        Enter(i, y);
      }
    }
    // Sorted anew on each row, because edges enter in vertex order and may cross in a
    // self-intersecting path.
    std::sort(active_.begin(), active_.end(),
              [](const Edge& a, const Edge& b) { return a.x < b.x; });
    for (size_t e = 0; e + 1 < active_.size(); e += 2) {
      Edge& left = active_[e];
      Edge& right = active_[e + 1];
      if (!ramps) {
        // Keeps columns whose centres lie between the edges: 2.5 and 5.2 give columns 2 to 4.
        const double xl = std::max(0.0, std::ceil(left.x - 0.5));
        const double xr = std::min(width_ - 1.0, std::floor(right.x - 0.5));
        for (auto x = static_cast<int32_t>(xl); x <= xr; ++x) At(x, y) = 255;
      } else {
        const double xl = std::max(0.0, std::trunc(left.x));
        // The small offset keeps a right edge exactly on a column border out of the next column:
        // 5.0 gives column 4.
        const double xr = std::min(width_ - 1.0, std::trunc(right.x - 0.000001));
        if (xl <= xr)
          WriteRamps(left, right, y, static_cast<int32_t>(xl), static_cast<int32_t>(xr));
      }
    }
    for (Edge& edge : active_) edge.x += edge.dx;
  }
}

void PolygonFiller::WriteRamps(const Edge& left, const Edge& right, int32_t y, int32_t xl,
                               int32_t xr) {
  if (std::fabs(left.dx) < 1) {
    SteepRamp(left, true, y, xl);
  } else {
    ShallowRamp(left, true, y, xl, xr);
  }
  if (std::fabs(right.dx) < 1) {
    SteepRamp(right, false, y, xr);
  } else {
    ShallowRamp(right, false, y, xl, xr);
  }
}

void PolygonFiller::SteepRamp(const Edge& edge, bool left, int32_t y, int32_t column) {
  const double half = std::fabs(edge.dx) / 2;
  const double share = left ? 1 - (edge.x - column) - half : (edge.x - column) + half;
  const double value = std::min(255.0, 255.0 * share);
  if (value >= 1) At(column, y) = static_cast<int32_t>(value);
}

// Spreads the ramp over the columns the edge crosses in one row, rising towards the inside: dx 4
// gives a step of 255 / 5 = 51 and coverages 51, 102, 153 and 204.
void PolygonFiller::ShallowRamp(const Edge& edge, bool left, int32_t y, int32_t xl, int32_t xr) {
  const double run = std::fabs(edge.dx);
  const auto m = static_cast<int64_t>(std::ceil(std::min(run, 1e9)));
  // A step of 0 (edges over 255 pixels a row) would punch a hole of zero coverage.
  const auto step = static_cast<int32_t>(std::max<int64_t>(1, 255 / (m + 1)));
  // Which neighbouring row, where already covered, keeps a column from being ramped.
  const int32_t neighbour = (left == (edge.dx >= 0)) ? y + 1 : y - 1;
  // A right edge starts one column beyond the span, which may be just past the target; the range
  // check below skips that column.
  const int32_t start = left ? xl : xr + 1;
  const int32_t direction = left ? 1 : -1;
  for (int32_t k = 1; k <= run; ++k) {
    const int32_t x = start + direction * (k - 1);
    if (left ? x > xr : x < xl) break;
    if (x < 0 || x >= width_) continue;
    if (!Covered(x, neighbour)) At(x, y) = std::min(255, k * step);
  }
}

void PolygonFiller::Draw() {
  if (channelMode_) {
    DrawChannel();
  } else {
    DrawThroughCanvas();
  }
}

void PolygonFiller::DrawThroughCanvas() {
  const int32_t alpha = canvas_->GetAlpha();
  const int32_t ox = canvas_->GetOriginX();
  const int32_t oy = canvas_->GetOriginY();
  for (int32_t y = 0; y < height_; ++y) {
    for (int32_t x = 0; x < width_; ++x) {
      const int32_t c = At(x, y);
      if (c <= 0) continue;
      // PlotPixel takes its opacity from the canvas, so the alpha is changed for each pixel and
      // restored after the loops. Alpha 128 at coverage 127 becomes 63.
      canvas_->SetAlpha(Scaled(alpha, c));
      // The coverage is in surface coordinates; PlotPixel moves by the origin again.
      canvas_->PlotPixel(x - ox, y - oy);
    }
  }
  canvas_->SetAlpha(alpha);
}

// Coverage scales the value itself and does not mix it with the old byte: value 200 at coverage 51
// stores 40.
void PolygonFiller::DrawChannel() {
  Surface* surface = canvas_->GetSurface();
  if (!Is32Bit(surface) || channel_ < 0 || channel_ > 3) return;
  // Limiting the loops to this overlap keeps both the grid index and the pixel address in range.
  const Rect area = IntersectRect(canvas_->GetClip(), SurfaceRect(surface));
  if (area.IsEmpty()) return;
  {
    SurfaceLock lock(surface);
    if (!lock.locked()) return;
    const int32_t shift = ChannelShift(channel_);
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
      for (int32_t x = area.x; x < area.x + area.width; ++x) {
        const int32_t c = At(x, y);
        if (c <= 0) continue;
        uint32_t* pixel = Pixel32(surface, x, y);
        *pixel = ReplaceByte(*pixel, shift, static_cast<uint32_t>(Scaled(value_, c)));
      }
    }
  }
  surface->SetChanged(true);
}
