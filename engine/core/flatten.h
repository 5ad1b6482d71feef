// Curve flattening: the one subdivision rule that flattening, painting and path
// measurement share, so that what is painted, measured and flattened agree.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/element_store.h"

namespace vx {

// The parameter step of the subdivision is flatness × 0.01 (12.5 evaluates a curve at
// t = 0.125, 0.25, …, 0.875), never below 0.0001: at most 10,000 steps per curve.
constexpr double kMinSubdivisionStep = 0.0001;
// The end point is emitted unless the last emitted point lies this close to it.
constexpr double kEndTolerance = 0.0000001;

inline double SubdivisionStep(double flatness) {
  const double dt = flatness * 0.01;
  return dt >= kMinSubdivisionStep ? dt : kMinSubdivisionStep;
}

// Emits the points of the flattened curve p0 p1 p2 p3 after p0: the point at every step
// of t below 1 that lies more than increment from the last emitted point in x or in y
// (p0 counting as emitted), then p3 unless the last point is within kEndTolerance of
// it. The parameter is advanced by adding the step.
template <class Emit>
void SubdivideCurve(Point p0, Point p1, Point p2, Point p3, double flatness, double increment, Emit&& emit) {
  const double ax = p3.x - 3 * p2.x + 3 * p1.x - p0.x, ay = p3.y - 3 * p2.y + 3 * p1.y - p0.y;
  const double bx = 3 * (p2.x - 2 * p1.x + p0.x), by = 3 * (p2.y - 2 * p1.y + p0.y);
  const double cx = 3 * (p1.x - p0.x), cy = 3 * (p1.y - p0.y);
  const double dt = SubdivisionStep(flatness);
  Point last = p0;
  for (double t = dt; t < 1; t += dt) {
    const Point q{((ax * t + bx) * t + cx) * t + p0.x, ((ay * t + by) * t + cy) * t + p0.y};
    if (std::fabs(q.x - last.x) > increment || std::fabs(q.y - last.y) > increment) {
      emit(q);
      last = q;
    }
  }
  if (std::fabs(p3.x - last.x) > kEndTolerance || std::fabs(p3.y - last.y) > kEndTolerance) emit(p3);
}

// Visits the elements of the run start..end with every curveto replaced by a lineto to
// each point its subdivision emits (none when it emits none); every other element is
// visited as it is.
template <class Visit>
void ForEachFlattenedElement(const ElementStore& store, int16_t start, int16_t end, double flatness,
                             double increment, Visit&& visit) {
  Point last, subpathStart;
  store.forEach(start, end, [&](const PathElement& e) {
    switch (e.kind) {
      case kMoveTo:
        last = subpathStart = e.points[0];
        break;
      case kLineTo:
        last = e.points[0];
        break;
      case kCurveTo:
        SubdivideCurve(last, e.points[0], e.points[1], e.points[2], flatness, increment, [&](Point q) {
          PathElement line;
          line.kind = kLineTo;
          line.points[0] = q;
          visit(line);
          last = q;
        });
        return;
      case kClosePath:
        last = subpathStart;
        break;
      default:
        break;
    }
    visit(e);
  });
}

}  // namespace vx
