/*
 * Edits a path's segments in place, by 1-based index. A segment stores its end but not its start,
 * which is the end of the one before, so SegmentEnd supplies the start wherever a segment is
 * split, converted, merged or reversed. Insertions inside the path go through OpenGap and removals
 * through RemoveSegments. CombineBeziers and ReducePath share MergeCurves, which builds and
 * measures a merged curve without touching the path. A SubPathInfo is not updated by an edit, so
 * the caller needs a fresh one once segments have been added, removed or reordered.
 */
#include "tools/path_edit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plat/record.h"
#include "render/path_transforms.h"

namespace editor {

namespace {

// Below this distance between the end points no merge is tried, as the fit error is divided by it.
constexpr double kMinChord = 1e-9;
constexpr double kFirstTau = 0.9875;
constexpr double kTauStep = 0.0125;

bool KindAt(const PathBlock& path, int32_t k, uint16_t kind) {
  return k >= 1 && k <= path.count && path.segment(k).kind == kind;
}

// Guards against an info that no longer matches the path: the range must lie within 1..count and
// begin at a moveto.
bool Valid(const PathBlock& path, const SubPathInfo& info) {
  return info.first >= 1 && info.first <= info.last && info.last <= path.count && KindAt(path, info.first, kMoveTo);
}

// Segments at..count move up by n (the caller checked the room).
void OpenGap(PathBlock& path, int32_t at, int32_t n) {
  // Runs from the end down so that no segment is overwritten before it is copied: with count 5, at
  // 3 and n 1, 5 goes to 6, 4 to 5, then 3 to 4.
  for (int32_t k = path.count; k >= at; --k) path.segment(k + n) = path.segment(k);
  path.count = static_cast<uint16_t>(path.count + n);
}

// Segments at..at + n - 1 go, the later ones move down over them.
void RemoveSegments(PathBlock& path, int32_t at, int32_t n) {
  // Runs upwards for the opposite reason, as each target lies below its source.
  for (int32_t k = at + n; k <= path.count; ++k) path.segment(k - n) = path.segment(k);
  path.count = static_cast<uint16_t>(path.count - n);
}

Point Add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point Sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point Scale(Point a, double f) { return {a.x * f, a.y * f}; }
Point Mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
double Length(Point v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double Divisor(double length) { return length == 0 ? kZeroLength : length; }
// Coordinates must be finite and within the range of a Real6, or the merge is refused.
bool Storable(Point p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= plat::Real6Max() &&
         std::fabs(p.y) <= plat::Real6Max();
}

// a u³ + b u² + c u + d.
struct Cubic {
  Point a, b, c, d;
  Point at(double u) const { return Add(Add(Add(Scale(a, u * u * u), Scale(b, u * u)), Scale(c, u)), d); }
};

// Bezier control points to power form. at(0) gives p0 and at(1) gives p3; c is the tangent at p0,
// three times the first leg, which MergeCurves relies on.
Cubic CubicOf(Point p0, Point p1, Point p2, Point p3) {
  return {Add(Sub(p3, Scale(p2, 3)), Sub(Scale(p1, 3), p0)), Scale(Add(Sub(p0, Scale(p1, 2)), p2), 3),
          Scale(Sub(p1, p0), 3), p0};
}

// The t in 0.9875, 0.975, … 0.0125 whose point 1/t along the curve's continuation comes
// nearest to target, if any comes nearer than best; 1 otherwise.
double NearestContinuation(const Cubic& curve, Point target, double best) {
  double tau = 1;
  // If the curve is the part 0..t of a longer one, the longer one ends at parameter 1/t of this
  // curve. The 1e-12 keeps rounding from dropping the last candidate.
  for (int i = 0; kFirstTau - i * kTauStep >= kTauStep - 1e-12; ++i) {
    const double t = kFirstTau - i * kTauStep;
    const double d = Length(Sub(curve.at(1 / t), target));
    if (d < best) best = d, tau = t;
  }
  return tau;
}

// The merged curve keeps the end tangents; only a joint parameter well inside (0, 1)
// gives it finite legs.
bool TauUsable(double tau) { return tau >= kTauStep - 1e-12 && tau <= kFirstTau + 1e-12; }

constexpr int kFitSamples = 8;

// How far the merged curve strays from the two it replaces: each is compared with the
// merged curve's part before or after the joint at matching parameters, the joint
// itself included.
double LargestMiss(const Cubic& first, const Cubic& secondBackwards, const Cubic& merged, double tau) {
  double miss = 0;
  // Starts at 1/8 because at u = 0 the curves share their end point; u = 1 compares the joint from
  // both sides.
  for (int i = 1; i <= kFitSamples; ++i) {
    const double u = static_cast<double>(i) / kFitSamples;
    miss = std::max(miss, Length(Sub(first.at(u), merged.at(tau * u))));
    miss = std::max(miss, Length(Sub(secondBackwards.at(u), merged.at(1 - (1 - tau) * u))));
  }
  return miss;
}

PathSegment Curve(Point p1, Point p2, Point p3) { return MakeSegment(kCurveTo, p1, p2, p3); }

PathSegment Line(Point p) { return MakeSegment(kLineTo, p); }

}  // namespace

Point SegmentEnd(const PathBlock& path, int32_t k) {
  if (k < 1 || k > path.count) return {};
  const PathSegment& s = path.segment(k);
  if (s.kind == kCurveTo) return s.p3;
  if (s.kind != kClosePath) return s.p1;
  // A closepath has no point of its own, so walk back to the moveto that opened the sub-path.
  int32_t m = k;
  while (m > 1 && !KindAt(path, m, kMoveTo)) --m;
  return path.segment(m).p1;
}

bool CloseSubPath(PathBlock& path, const SubPathInfo& info) {
  if (!Valid(path, info) || !info.final || !info.mayClose || path.count >= kMaxSegments) return false;
  OpenGap(path, info.last + 1, 1);
  path.segment(info.last + 1) = MakeSegment(kClosePath);
  return true;
}

bool OpenSubPath(PathBlock& path, const SubPathInfo& info) {
  if (!Valid(path, info) || !info.final || !KindAt(path, info.last, kClosePath)) return false;
  RemoveSegments(path, info.last, 1);
  return true;
}

bool WeldSubPath(PathBlock& path, const SubPathInfo& info) {
  if (!Valid(path, info) || !info.mayWeld) return false;
  // The point to move belongs to the segment before a closepath, if there is one. A sub-path with
  // nothing but its moveto is refused.
  const int32_t drawing = KindAt(path, info.last, kClosePath) ? info.last - 1 : info.last;
  if (drawing <= info.first) return false;
  PathSegment& s = path.segment(drawing);
  (s.kind == kCurveTo ? s.p3 : s.p1) = path.segment(info.first).p1;
  return true;
}

SegmentDeletion DeleteSubPathSegment(PathBlock& path, const SubPathInfo& info, int32_t a) {
  if (!Valid(path, info) || !info.final || a < 2) return SegmentDeletion::kRefused;
  const int32_t f = info.first, l = info.last, n = info.count;
  // Compares the kinds after the moveto but not the length, so each use also tests n.
  const auto kinds = [&](std::initializer_list<uint16_t> list) {
    int32_t k = f + 1;
    for (uint16_t kind : list)
      if (!KindAt(path, k++, kind)) return false;
    return true;
  };
  const bool closedCurve = n == 3 && kinds({kCurveTo, kClosePath}) && a == l - 1;
  if (n == 2 || closedCurve) {
    DeleteSubPath(path, info);
    return SegmentDeletion::kSubPath;
  }
  if (a == l) {
    RemoveSegments(path, l, 1);
    return SegmentDeletion::kLast;
  }
  // Taking the second line out of a closed triangle would leave one line and a closepath, so both
  // go and a moveto with one line remains.
  if (n == 4 && kinds({kLineTo, kLineTo, kClosePath}) && a == l - 1) {
    RemoveSegments(path, l - 1, 2);
    return SegmentDeletion::kLast;
  }
  if (a == f + 1) {
    const bool triangle = n == 4 && (kinds({kLineTo, kLineTo, kClosePath}) || kinds({kCurveTo, kLineTo, kClosePath}));
    // The moveto takes over the deleted segment's end, so the next segment still starts where it
    // did. This has to be read before the removal shifts the segments.
    path.segment(f).p1 = SegmentEnd(path, f + 1);
    RemoveSegments(path, f + 1, triangle ? 2 : 1);
    return SegmentDeletion::kFirst;
  }
  if (a > f + 1 && a < l) {
    RemoveSegments(path, a, 1);
    return SegmentDeletion::kInner;
  }
  return SegmentDeletion::kRefused;
}

bool MoveSubPathToTop(PathBlock& path, const SubPathInfo& info) {
  // An open last sub-path would end up in the middle of the path, so the path must end in a
  // closepath.
  if (!Valid(path, info) || info.final || !KindAt(path, path.count, kClosePath)) return false;
  const auto begin = path.segments.begin();
  // With 7 segments and the sub-path at 1..3, segments 4..7 become 1..4 and the sub-path becomes
  // 5..7.
  std::rotate(begin + (info.first - 1), begin + info.last, begin + path.count);
  return true;
}

bool LineToBezier(PathBlock& path, int32_t a) {
  if (a < 2 || !KindAt(path, a, kLineTo)) return false;
  const Point s = SegmentEnd(path, a - 1);
  const Point e = path.segment(a).p1;
  // Control points at one and two thirds keep the shape straight: from (0, 0) to (9, 0) they are
  // (3, 0) and (6, 0).
  const Point step = Scale(Sub(e, s), 1.0 / 3);
  path.segment(a) = Curve(Add(s, step), Add(s, Scale(Sub(e, s), 2.0 / 3)), e);
  return true;
}

bool BezierToLine(PathBlock& path, int32_t a) {
  if (a < 2 || !KindAt(path, a, kCurveTo)) return false;
  PathSegment& s = path.segment(a);
  s.kind = kLineTo;
  // A lineto keeps its end in p1, so the curve's p3 has to move there.
  s.p1 = s.p3;
  return true;
}

bool SplitLine(PathBlock& path, int32_t a) {
  if (a < 2 || !KindAt(path, a, kLineTo) || path.count + 1 >= kMaxSegments + 1) return false;
  const Point s = SegmentEnd(path, a - 1);
  const Point e = path.segment(a).p1;
  const Point v = Sub(e, s);
  const double length = Length(v);
  // Half the length along the unit vector: (0, 0) to (6, 8) has length 10 and gives (3, 4). A line
  // of zero length gives its own start, since Divisor avoids the division by zero.
  const Point middle = Add(s, Scale(Scale(v, 1 / Divisor(length)), length / 2));
  OpenGap(path, a, 1);
  path.segment(a) = Line(middle);
  return true;
}

bool SplitBezier(PathBlock& path, int32_t a) {
  if (a < 2 || !KindAt(path, a, kCurveTo) || path.count + 1 > kMaxSegments) return false;
  const Point s = SegmentEnd(path, a - 1);
  // A copy, because c.p3 is still needed after segment a has been overwritten.
  const PathSegment c = path.segment(a);
  // Repeated midpoints: x values 0, 4, 8, 12 give 2, 6, 10, then 4 and 8, then the joint 6, so the
  // halves are 0, 2, 4, 6 and 6, 8, 10, 12.
  const Point m01 = Mid(s, c.p1), m12 = Mid(c.p1, c.p2), m23 = Mid(c.p2, c.p3);
  const Point l2 = Mid(m01, m12), r1 = Mid(m12, m23);
  const Point joint = Mid(l2, r1);
  OpenGap(path, a + 1, 1);
  path.segment(a) = Curve(m01, l2, joint);
  path.segment(a + 1) = Curve(r1, m23, c.p3);
  return true;
}

CurveMerge MergeCurves(Point s, const PathSegment& first, const PathSegment& second) {
  CurveMerge result;
  const Point j = first.p3, e = second.p3;
  const double chord = Length(Sub(e, s));
  // Written as a negation so that a NaN distance is refused as well.
  if (!(chord >= kMinChord)) return result;
  const Cubic forward = CubicOf(s, first.p1, first.p2, j);
  const Cubic backward = CubicOf(e, second.p2, second.p1, j);  // the second curve from E to J
  // The joint's own distance is the one to beat, so a continuation that only leads away from the
  // far end yields 1.
  const double tauA = NearestContinuation(forward, e, Length(Sub(j, e)));
  const double tauB = NearestContinuation(backward, s, Length(Sub(j, s)));
  double tau;
  if (tauA < 1 || tauB < 1) {
    // tauB is measured from the far end, hence 1 - tauB: 0.4 and 0.6 both put the joint at 0.4.
    tau = (tauA + (1 - tauB)) / 2;
  } else {
    const double before = Length(Sub(j, s)), after = Length(Sub(e, j));
    // With no useful continuation, split by distance to the joint: 30 before and 10 after give
    // 0.75.
    tau = before / Divisor(before + after);
  }
  if (!TauUsable(tau)) return result;
  // forward.c is three times the first leg, so this lengthens that leg by 1/tau: at 0.5 it
  // doubles. The other end does the same with 1 - tau.
  const Point q1 = Add(s, Scale(forward.c, 1 / (3 * tau)));
  const Point q2 = Add(e, Scale(backward.c, 1 / (3 * (1 - tau))));
  const double error = 100 * LargestMiss(forward, backward, CubicOf(s, q1, q2, e), tau) / chord;
  if (!Storable(q1) || !Storable(q2) || !std::isfinite(error)) return result;
  result.merged = true;
  result.curve = Curve(q1, q2, e);
  result.fitError = error;
  return result;
}

bool CombineBeziers(PathBlock& path, const SubPathInfo& info, int32_t a) {
  if (!Valid(path, info) || info.count <= 2 || a < 2 || a + 1 > info.last) return false;
  if (!KindAt(path, a, kCurveTo) || !KindAt(path, a + 1, kCurveTo)) return false;
  // Unlike ReducePath, this takes any merge that can be made and ignores its fitError.
  const CurveMerge merge = MergeCurves(SegmentEnd(path, a - 1), path.segment(a), path.segment(a + 1));
  if (!merge.merged) return false;
  path.segment(a) = merge.curve;
  RemoveSegments(path, a + 1, 1);
  return true;
}

int ReducePath(PathBlock& path) {
  int merges = 0;
  for (int32_t k = 2; k < path.count;) {
    if (KindAt(path, k, kCurveTo) && KindAt(path, k + 1, kCurveTo)) {
      const CurveMerge merge = MergeCurves(SegmentEnd(path, k - 1), path.segment(k), path.segment(k + 1));
      if (merge.merged && merge.fitError <= kReduceFitPercent) {
        path.segment(k) = merge.curve;
        RemoveSegments(path, k + 1, 1);
        ++merges;
        // k stays put so that the merged curve can also absorb the one after it. The loop ends
        // because each pass either shortens the path or advances k.
        continue;
      }
    }
    ++k;
  }
  return merges;
}

bool FlipPath(PathBlock& path, PathScope scope, bool horizontal) {
  if (path.count == 0) return false;
  if (path.kind == kSquarePath) {
    double& factor = horizontal ? path.frame.flipX : path.frame.flipY;
    factor = -factor;
    return true;
  }
  const PointBounds before = PathPointBounds(path, scope);
  if (before.empty) return false;
  // With x from 10 to 30, the points move to 0..20, mirror to -20..0, return to 0..20 and end at
  // 10..30, so a point at 12 lands on 28.
  TranslatePath(path, -before.minX, -before.minY, scope);
  ScalePath(path, horizontal ? -1 : 1, horizontal ? 1 : -1, scope);
  const PointBounds after = PathPointBounds(path, scope);
  TranslatePath(path, -after.minX, -after.minY, scope);
  TranslatePath(path, before.minX, before.minY, scope);
  return true;
}

bool ReverseSubPath(PathBlock& path, const SubPathInfo& info) {
  if (!Valid(path, info)) return false;
  const bool closed = KindAt(path, info.last, kClosePath);
  const int32_t lastDrawing = closed ? info.last - 1 : info.last;
  // Built aside because the old segments are read while the new order is made. The count stays the
  // same, so the result fits exactly over the old range.
  std::vector<PathSegment> reversed;
  reversed.push_back(MakeSegment(kMoveTo, SegmentEnd(path, lastDrawing)));
  for (int32_t k = lastDrawing; k > info.first; --k) {
    const PathSegment& s = path.segment(k);
    const Point to = SegmentEnd(path, k - 1);
    // Backwards, a curve's control points swap places and its end becomes the end of the segment
    // before it.
    reversed.push_back(s.kind == kCurveTo ? Curve(s.p2, s.p1, to) : Line(to));
  }
  if (closed) reversed.push_back(MakeSegment(kClosePath));
  std::copy(reversed.begin(), reversed.end(), path.segments.begin() + (info.first - 1));
  return true;
}

bool SquareToPath(PathBlock& path) {
  if (path.kind != kSquarePath) return false;
  // Only the kind changes; from here on FlipPath mirrors the points instead of negating a frame
  // factor.
  path.kind = kPlainPath;
  return true;
}

bool DeleteSubPath(PathBlock& path, const SubPathInfo& info) {
  if (!Valid(path, info)) return false;
  RemoveSegments(path, info.first, info.count);
  if (path.count == 0) path.kind = kEmptyPath;
  return true;
}

bool DuplicateSubPath(PathBlock& path, const SubPathInfo& info) {
  // The copy goes after the last used segment, so it needs room for the whole sub-path and cannot
  // overlap its source.
  if (!Valid(path, info) || path.count + info.count > kMaxSegments) return false;
  const auto begin = path.segments.begin();
  std::copy(begin + (info.first - 1), begin + info.last, begin + path.count);
  path.count = static_cast<uint16_t>(path.count + info.count);
  return true;
}

}  // namespace editor
