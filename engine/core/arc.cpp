// Arcs as cubic Bézier segments of at most 90 degrees, and rounded corners (VX_ARCTO).
#include <algorithm>
#include <cmath>

#include "core/path.h"

namespace vx {

namespace {

constexpr double kTolerance = 0.0000001;
constexpr double kQuarter = 90;
// More segments than the path store can hold curves never change the path.
constexpr int kMaxArcSegments = kStoreBytes / ElementCost(kCurveTo) + 1;

// The sense of an arc, as the sign of its turn.
using Turn = double;
constexpr Turn kClockwise = -1;
constexpr Turn kCounterClockwise = 1;

struct ArcSegment {
  Point p0, c1, c2, p3;
};

double Sin(double degrees) { return std::sin(degrees * kRadiansPerDegree); }
double Cos(double degrees) { return std::cos(degrees * kRadiansPerDegree); }

// Raises both angles by the least multiple of 360 that makes neither negative.
void RaiseAngles(double& a1, double& a2) {
  const double lowest = std::min(a1, a2);
  if (!(lowest < 0)) return;
  double shift = 360 * std::ceil(-lowest / 360);
  if (lowest + shift < 0) shift += 360;
  a1 += shift;
  a2 += shift;
}

// sweep raised by 360 until it is not negative, in one step.
double RaiseSweep(double sweep) {
  if (!(sweep < 0)) return sweep;
  sweep = std::fmod(sweep, 360.0);
  return sweep < 0 ? sweep + 360 : sweep;
}

int SegmentCount(double sweep) {
  const double n = std::ceil(sweep / kQuarter);
  if (!(n <= kMaxArcSegments)) return kMaxArcSegments;
  return n < 1 ? 1 : static_cast<int>(n);
}

Point RotateAbout(Point centre, Point p, double phi) {
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  const double c = Cos(phi), s = Sin(phi);
  return {centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
}

// The segment of span degrees that starts on the positive x axis of the centre and
// turns the given way, rotated about the centre by phi degrees; all four points are the
// start when single.
ArcSegment MakeSegment(Point centre, double r, double span, double phi, Turn turn, bool single) {
  const Point p0{centre.x + r, centre.y};
  ArcSegment seg{p0, p0, p0, p0};
  if (!single) {
    const Point p3{centre.x + r * Cos(span), centre.y + turn * r * Sin(span)};
    const double mx = centre.x + r * Cos(span / 2);
    const double c2x = (8 * mx - 4 * p0.x - p3.x) / 3;
    const double k = (c2x - p3.x) / Sin(span);
    seg = {p0, {p0.x, p0.y + turn * k}, {c2x, p3.y - turn * k * Cos(span)}, p3};
  }
  return {RotateAbout(centre, seg.p0, phi), RotateAbout(centre, seg.c1, phi), RotateAbout(centre, seg.c2, phi),
          RotateAbout(centre, seg.p3, phi)};
}

bool SamePoint(Point a, Point b) { return std::fabs(a.x - b.x) <= kTolerance && std::fabs(a.y - b.y) <= kTolerance; }

void AddArc(EngineContext& c, Point centre, double r, double a1, double a2, Turn turn) {
  if (!std::isfinite(a1) || !std::isfinite(a2)) return;
  const bool fullCircle = turn == kCounterClockwise && std::fabs(a1) == 180 && a2 == -a1;
  double sweep = 4 * kQuarter;
  if (!fullCircle) {
    RaiseAngles(a1, a2);
    if (!std::isfinite(a1) || !std::isfinite(a2)) return;
    sweep = RaiseSweep(turn == kCounterClockwise ? a2 - a1 : a1 - a2);
  }
  // A sweep of zero (angles a multiple of 360 apart the wrong way) is a single point too.
  const bool single = !fullCircle && (a1 == a2 || sweep == 0);
  const int n = SegmentCount(sweep);
  for (int i = 0; i < n; ++i) {
    const double span = std::min(kQuarter, sweep - kQuarter * i);
    const ArcSegment seg = MakeSegment(centre, r, span, a1 + turn * kQuarter * i, turn, single);
    if (i == 0) {
      const bool joined = c.current().hasCurrentPoint() ? AppendLineTo(c, seg.p0) : AppendMoveTo(c, seg.p0);
      if (!joined) return;
    }
    if (!SamePoint(seg.p0, seg.p3) && !AppendCurveTo(c, seg.c1, seg.c2, seg.p3)) return;
  }
}

// ---- VX_ARCTO ----------------------------------------------------------------------

// A line through two points: x = at when vertical, otherwise y = slope·x + intercept.
struct Line {
  bool vertical = false;
  double at = 0;
  double slope = 0;
  double intercept = 0;

  // +1 when p lies right of (vertical) or above the line, otherwise -1.
  int sideOf(Point p) const {
    if (vertical) return p.x > at ? 1 : -1;
    return p.y > slope * p.x + intercept ? 1 : -1;
  }
};

Line LineThrough(Point a, Point through) {
  Line l;
  if (std::fabs(a.x - through.x) <= kTolerance) {
    l.vertical = true;
    l.at = (a.x + through.x) / 2;
  } else {
    l.slope = (through.y - a.y) / (through.x - a.x);
    l.intercept = through.y - l.slope * through.x;
  }
  return l;
}

// The line moved by r towards side (+1 right or up, -1 left or down).
Line Shifted(Line l, double r, int side) {
  if (l.vertical)
    l.at += side * r;
  else
    l.intercept += side * r / std::cos(std::atan(l.slope));
  return l;
}

Point Intersection(const Line& a, const Line& b) {
  if (a.vertical) return {a.at, b.slope * a.at + b.intercept};
  if (b.vertical) return {b.at, a.slope * b.at + a.intercept};
  const double x = (b.intercept - a.intercept) / (a.slope - b.slope);
  return {x, a.slope * x + a.intercept};
}

// The foot of the perpendicular from o, which lies on side of l at distance r.
Point TangentPoint(const Line& l, Point o, double r, int side) {
  if (l.vertical) return {l.at, o.y};
  const double theta = std::atan(l.slope);
  return {o.x + side * r * std::sin(theta), o.y - side * r * std::cos(theta)};
}

// The direction of p seen from o, in degrees in [0, 360).
double DirectionFrom(Point o, Point p) {
  const double dx = p.x - o.x, dy = p.y - o.y;
  if (std::fabs(dx) <= kTolerance) return dy > 0 ? 90 : 270;
  double angle = std::atan(dy / dx) / kRadiansPerDegree;
  if (dx < 0) angle += 180;
  if (angle < 0) angle += 360;
  return angle;
}

// Parallel lines: 0 with a lineto p1 when they coincide, otherwise -6 or -7.
int16_t ParallelCorner(EngineContext& c, const Line& a, const Line& b, Point p1, Point* t1, Point* t2) {
  const bool coincide = a.vertical ? std::fabs(a.at - b.at) <= kTolerance
                                   : std::fabs(a.slope - b.slope) <= kTolerance &&
                                         std::fabs(a.intercept - b.intercept) <= kTolerance;
  if (!coincide) return a.vertical ? VX_ERR_PARALLELVERTICAL : VX_ERR_PARALLEL;
  *t1 = *t2 = p1;
  return AppendLineTo(c, p1) ? VX_OK : VX_ERR_LIMIT;
}

bool Parallel(const Line& a, const Line& b) {
  if (a.vertical || b.vertical) return a.vertical && b.vertical;
  return std::fabs(a.slope - b.slope) <= kTolerance;
}

int16_t RoundCorner(EngineContext& c, Point p1, Point p2, double r, Point* t1, Point* t2) {
  if (!c.current().hasCurrentPoint()) return VX_ERR_NOCURRENTPOINT;
  const Point p0 = CurrentUserPoint(c.current());
  const Line a = LineThrough(p0, p1), b = LineThrough(p1, p2);
  if (Parallel(a, b)) return ParallelCorner(c, a, b, p1, t1, t2);
  const int sideA = a.sideOf(p2), sideB = b.sideOf(p0);
  const Point o = Intersection(Shifted(a, r, sideA), Shifted(b, r, sideB));
  *t1 = TangentPoint(a, o, r, sideA);
  *t2 = TangentPoint(b, o, r, sideB);
  int16_t result = VX_OK;
  if (!(*t1 == p0) && !AppendLineTo(c, *t1))
    result = c.current().hasCurrentPoint() ? VX_ERR_LIMIT : VX_ERR_NOCURRENTPOINT;
  const double phi1 = DirectionFrom(o, *t1), phi2 = DirectionFrom(o, *t2);
  const double d = phi2 - phi1;
  AddArc(c, o, r, phi1, phi2, (d > 0 && d < 180) || d < -180 ? kCounterClockwise : kClockwise);
  return result;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_ARC(int16_t ctx, double x, double y, double r, double angle1, double angle2) {
  if (EngineContext* c = ContextOf(ctx)) AddArc(*c, {x, y}, r, angle1, angle2, kCounterClockwise);
}

void VX_ARCN(int16_t ctx, double x, double y, double r, double angle1, double angle2) {
  if (EngineContext* c = ContextOf(ctx)) AddArc(*c, {x, y}, r, angle1, angle2, kClockwise);
}

int16_t VX_ARCTO(int16_t ctx, double x1, double y1, double x2, double y2, double r, double* xt1, double* yt1,
                 double* xt2, double* yt2) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return VX_ERR_NOCONTEXT;
  Point t1, t2;
  const int16_t result = RoundCorner(*c, {x1, y1}, {x2, y2}, r, &t1, &t2);
  if (result == VX_OK || result == VX_ERR_LIMIT) {
    *xt1 = t1.x;
    *yt1 = t1.y;
    *xt2 = t2.x;
    *yt2 = t2.y;
  }
  return result;
}

}  // extern "C"
