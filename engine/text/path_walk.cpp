// Path measurement and the walk along the current path: VX_PATHDISTANCE and
// VX_TANGENTATPTINPATH.
#include <cmath>

#include "text/client_levels.h"
#include "core/flatten.h"
#include "core/output.h"
#include "vxcore.h"

namespace vx {

namespace {

// A segment of length 0 counts as this long in the walk, so that the step quotients
// stay defined.
constexpr double kZeroSegmentLength = 0.0000001;
// A call that raises the target by less than this makes no progress; the walk ends
// after this many such calls in a row.
constexpr double kMinProgress = kZeroSegmentLength;
constexpr int kMaxCallsWithoutProgress = 1000;

// How the path of a level is flattened and taken back to user space.
struct Flattening {
  double flatness = 0;
  double increment = 0;
  VxMat3 inverse{};
};

Flattening FlatteningOf(const GState& g) { return {g.Flatness, g.Increment, InverseOrSelf(g.CTM.M)}; }

// Visits the segments of the flattened run start..end in user space as (from, to):
// one per lineto, one per closepath back to the subpath's start.
template <class Visit>
void ForEachUserSegment(const ElementStore& store, int16_t start, int16_t end, const Flattening& f,
                        Visit&& visit) {
  Point last, subpathStart;
  ForEachFlattenedElement(store, start, end, f.flatness, f.increment, [&](const PathElement& e) {
    switch (e.kind) {
      case kMoveTo:
        last = subpathStart = Transform(f.inverse, e.points[0]);
        break;
      case kLineTo: {
        const Point to = Transform(f.inverse, e.points[0]);
        visit(last, to);
        last = to;
        break;
      }
      case kClosePath:
        visit(last, subpathStart);
        last = subpathStart;
        break;
      default:
        break;
    }
  });
}

double Length(Point from, Point to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  return std::sqrt(dx * dx + dy * dy);
}

double TangentAngle(Point from, Point to) {
  double angle = 0;
  VX_ATAN(to.y - from.y, to.x - from.x, &angle);
  return angle;
}

double PathLength(const EngineContext& c) {
  const GState& g = c.current();
  if (!g.hasCurrentPoint()) return 0;
  double length = 0;
  ForEachUserSegment(c.PathStore, g.PathStart, g.PathEnd, FlatteningOf(g),
                     [&](Point from, Point to) { length += Length(from, to); });
  return length;
}

struct Walk {
  int16_t ctx;
  int16_t transform;
  PathWalkProc proc;
  intptr_t data;
  ClientLevels& levels;
  double walked = 0;  // T: the length up to the start of the current segment
  double target;      // D
  int16_t goOn = 1;   // G
  bool ended = false;
  int callsWithoutProgress = 0;

  // Calls the client at the step point with the segment's direction, one level up.
  void serve(Point at, double angle) {
    if (!levels.push()) {
      ended = true;
      return;
    }
    if (transform != 0) {
      VX_TRANSLATE(ctx, at.x, at.y, nullptr);
      VX_ROTATE(ctx, angle, nullptr);
    }
    VX_NEWPATH(ctx);
    const double before = target;
    proc(ctx, &target, &goOn, angle, at.x, at.y, data);
    if (!levels.returnTo(0)) ended = true;
    callsWithoutProgress = target - before >= kMinProgress ? 0 : callsWithoutProgress + 1;
    if (callsWithoutProgress >= kMaxCallsWithoutProgress) ended = true;
  }

  void segment(Point from, Point to) {
    if (ended) return;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double measured = Length(from, to);
    const double length = measured == 0 ? kZeroSegmentLength : measured;
    if (walked + length > target) {
      const double angle = TangentAngle(from, to);
      while (walked + length > target && goOn != 0 && !ended) {
        const double r = target - walked;
        serve({from.x + dx * r / length, from.y + dy * r / length}, angle);
      }
    }
    walked += length;
    if (goOn == 0) ended = true;
  }
};

void WalkPath(int16_t ctx, EngineContext& c, double distance, int16_t transform, PathWalkProc proc, intptr_t data) {
  if (!c.current().hasCurrentPoint() || !proc) return;
  const Flattening flattening = FlatteningOf(c.current());
  ClientLevels levels(ctx, c);
  if (!levels.ready()) return;
  Walk walk{ctx, transform, proc, data, levels, 0, distance};
  ForEachUserSegment(levels.path(), 0, levels.pathEnd(), flattening,
                     [&](Point from, Point to) { walk.segment(from, to); });
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_PATHDISTANCE(int16_t ctx, double* length) {
  if (const EngineContext* c = ContextOf(ctx)) *length = PathLength(*c);
}

void VX_TANGENTATPTINPATH(int16_t ctx, double distance, int16_t transform, PathWalkProc proc, intptr_t data) {
  // The client levels go back to the caller's on the way out, also when memory runs out.
  if (EngineContext* c = ContextOf(ctx)) PaintOrRunShort(ctx, [&] { WalkPath(ctx, *c, distance, transform, proc, data); });
}

}  // extern "C"
