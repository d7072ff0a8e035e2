#pragma once
// Where the rotated and the stretched image blits read and write, shared by the 32-bit
// and the 16-bit loops: the target rectangle they scan and their 12.20 fixed-point steps
// through the source (a source coordinate times 2^20, held in 64 bits so that large
// images and tiny scales cannot overflow).

#include <cstdint>
#include <vector>

#include "platform/graphics/Rect.h"

constexpr int32_t kBlitFractionBits = 20;

// The source rectangle cut to the image, right and bottom exclusive.
struct SourceArea {
  int32_t left, top, right, bottom;
  bool Inside(int64_t x, int64_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

// The source rectangle (sx, sy, sw, sh) cut to a width x height image; false when empty.
bool MakeSourceArea(int32_t width, int32_t height, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                    SourceArea* area);

struct RotationPlan {
  Rect area;       // the target pixels scanned
  int32_t x, y;    // the placed corner of the source rectangle
  int64_t du, dv;  // the source steps per target column
};

// The scan of the source rectangle placed with its corner at (x, y), turned by `angle`
// and scaled by `scale` about the pivot, inside `clip` and the target; false when
// nothing can be drawn.
bool PlanRotation(int32_t imageWidth, int32_t imageHeight, const SourceArea& source, int32_t sx,
                  int32_t sy, int32_t targetWidth, int32_t targetHeight, const Rect& clip,
                  int32_t x, int32_t y, int32_t pivotX, int32_t pivotY, double angle, double scale,
                  RotationPlan* plan);

// Walks row j of a rotation: `sample(i, su, sv, u, v)` for each column i of the one run
// of columns that samples inside the source, then `finish(start, end)` with that run.
template <class Sample, class Finish>
void WalkRotatedRow(const RotationPlan& plan, const SourceArea& source, int32_t sx, int32_t sy,
                    int32_t j, Sample sample, Finish finish) {
  // Every target pixel samples the source at its own top-left corner.
  const int64_t ox = int64_t{plan.area.x} - plan.x;
  const int64_t oy = int64_t{plan.area.y} + j - plan.y;
  int64_t u = ox * plan.du + oy * plan.dv;
  int64_t v = oy * plan.du - ox * plan.dv;
  // u and v are linear in the column, so the columns that sample inside the source
  // rectangle form one run: find where it starts, then walk it.
  int32_t i = 0;
  for (; i < plan.area.width &&
         !source.Inside((u >> kBlitFractionBits) + sx, (v >> kBlitFractionBits) + sy);
       ++i, u += plan.du, v -= plan.dv) {
  }
  const int32_t start = i;
  for (; i < plan.area.width; ++i, u += plan.du, v -= plan.dv) {
    const int64_t su = (u >> kBlitFractionBits) + sx;
    const int64_t sv = (v >> kBlitFractionBits) + sy;
    if (!source.Inside(su, sv)) break;
    sample(i, static_cast<int32_t>(su), static_cast<int32_t>(sv), u, v);
  }
  finish(start, i);
}

struct ScalePlan {
  Rect area;                     // the target pixels scanned
  int64_t stepX, stepY;          // source steps per target column and row
  int64_t startU, startV;        // the source position of the area's first pixel
  std::vector<int32_t> columns;  // the source column of every target column
  int32_t first, last;           // the run of target columns inside the source
  // The source row of target row j, or -1 outside the source.
  int32_t SourceRow(int32_t j, const SourceArea& source) const {
    const int64_t sv = (startV + j * stepY) >> kBlitFractionBits;
    return sv < source.top || sv >= source.bottom ? -1 : static_cast<int32_t>(sv);
  }
};

// The stretch of the source rectangle onto (x, y, w, h) inside `clip` and the target;
// false when nothing can be drawn.
bool PlanScale(const SourceArea& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
               int32_t targetWidth, int32_t targetHeight, int32_t x, int32_t y, int32_t w,
               int32_t h, const Rect& clip, ScalePlan* plan);
