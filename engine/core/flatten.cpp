// Flattening the current path, the stand-alone curve and line flattening, and the
// element and point traversals.
#include "core/flatten.h"

#include <cmath>
#include <cstdint>

#include "core/path.h"

namespace vx {

namespace {

struct IntPoint {
  int64_t x = 0;
  int64_t y = 0;
  friend constexpr bool operator==(const IntPoint&, const IntPoint&) = default;
};

// Emits every point of the 4-connected staircase from a to b after a, b included;
// nothing when they are equal. Each step changes x or y by exactly 1.
template <class Emit>
void Staircase(IntPoint a, IntPoint b, Emit&& emit) {
  const int64_t sx = a.x > b.x ? -1 : 1, sy = a.y > b.y ? -1 : 1;
  const int64_t dx = a.x > b.x ? a.x - b.x : b.x - a.x, dy = a.y > b.y ? a.y - b.y : b.y - a.y;
  int64_t e = dx == 0 ? -1 : 0;
  IntPoint p = a;
  while (!(p == b)) {
    if (e < 0) {
      p.y += sy;
      e += dx;
    } else {
      p.x += sx;
      e -= dy;
    }
    emit(p);
  }
}

// Rounded to the nearest integer, halves away from zero, held in the 32-bit range
// (NaN gives 0).
int64_t RoundToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= INT32_MAX) return INT32_MAX;
  if (v <= INT32_MIN) return INT32_MIN;
  return static_cast<int64_t>(std::round(v));
}

IntPoint Rounded(Point p) { return {RoundToInt32(p.x), RoundToInt32(p.y)}; }

void Report(VxIntPointProc proc, int16_t ctx, IntPoint p, void* data) {
  proc(ctx, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), data);
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_FLATTENPATH(int16_t ctx) {
  if (EngineContext* c = ContextOf(ctx)) Path(*c).flatten(c->workStore());
}

void VX_FLATTENCURVE(int16_t ctx, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                     double y3, VxPointProc proc, void* data) {
  const GState* g = CurrentGState(ctx);
  if (!g) return;
  const double flatness = g->Flatness, increment = g->Increment;
  proc(ctx, x0, y0, data);
  SubdivideCurve({x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}, flatness, increment,
                 [&](Point q) { proc(ctx, q.x, q.y, data); });
}

void VX_FLATTENLINE(int16_t ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, VxIntPointProc proc, void* data) {
  if (!ContextOf(ctx)) return;
  const IntPoint a{x1, y1};
  Report(proc, ctx, a, data);
  Staircase(a, IntPoint{x2, y2}, [&](IntPoint p) { Report(proc, ctx, p, data); });
}

void VX_PLOTPATH(int16_t ctx, VxPlotProc proc, void* data) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  Point prev, subpathStart;
  Path(*c).forEachInUserSpace([&](const PathElement& e) {
    const Point* p = e.points;
    switch (e.kind) {
      case kMoveTo:
        subpathStart = p[0];
        [[fallthrough]];
      case kLineTo:
        proc(ctx, prev.x, prev.y, p[0].x, p[0].y, 0, 0, 0, 0, e.kind, data);
        prev = p[0];
        break;
      case kCurveTo:
        proc(ctx, prev.x, prev.y, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, e.kind, data);
        prev = p[2];
        break;
      case kClosePath:
        proc(ctx, prev.x, prev.y, subpathStart.x, subpathStart.y, 0, 0, 0, 0, e.kind, data);
        prev = subpathStart;
        break;
      default:
        break;
    }
  });
}

// The flattened path is walked as it is produced, so the caller's path and its
// graphics-state stack are never touched, whatever their size or depth.
void VX_PATHTOPOINTS(int16_t ctx, VxIntPointProc proc, void* data) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  const GState& g = c->current();
  if (!g.hasCurrentPoint()) return;
  const VxMat3 inverse = InverseOrSelf(g.CTM.M);
  IntPoint last;
  Point subpathStart;
  auto stepTo = [&](IntPoint p) {
    Staircase(last, p, [&](IntPoint q) { Report(proc, ctx, q, data); });
    last = p;
  };
  Path(*c).forEachFlattened([&](const PathElement& e) {
    if (e.kind == kClosePath) return stepTo(Rounded(subpathStart));
    if (e.kind != kMoveTo && e.kind != kLineTo) return;
    const Point user = Transform(inverse, e.points[0]);
    if (e.kind == kLineTo) return stepTo(Rounded(user));
    subpathStart = user;
    last = Rounded(user);
    Report(proc, ctx, last, data);
  });
}

}  // extern "C"
