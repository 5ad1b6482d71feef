/*
 * Turns path and clip elements into integer device polygons, then measures, shifts and draws them.
 * Both BuildPolygons overloads feed elements in order to one Builder, which flattens curves,
 * rounds points and drops repeats. ClipSegments calls the store overload repeatedly, resuming each
 * time behind the last clip marker. Throughout, the counts must add up to the number of points,
 * because drawing walks the shared point array by them.
 */
#include "core/polygons.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/flatten.h"
#include "plat/gdi.h"

namespace vx {

namespace {

// A device coordinate as a 16-bit integer: limited to [lo, hi], else rounded.
plat::LONG ToDevice(double v, int16_t lo, int16_t hi) { return static_cast<plat::LONG>(std::lround(LimitToDevice(v, lo, hi))); }

class Builder {
 public:
  explicit Builder(const GState& g) : g_(g) {}
  // Builds into list's storage.
  Builder(const GState& g, PolygonList list) : g_(g), list_(std::move(list)) {
    list_.points.clear();
    list_.counts.clear();
  }

  void element(const PathElement& e) {
    switch (e.kind) {
      case kMoveTo: moveTo(e.points[0]); break;
      case kLineTo: lineTo(e.points[0]); break;
      case kCurveTo: curveTo(e.points[0], e.points[1], e.points[2]); break;
      case kClosePath: closePath(); break;
      default: break;
    }
    // Set only after the handler has run, so each handler sees the kind of the element before its
    // own.
    previous_ = e.kind;
  }

  PolygonList finish() {
    if (previous_ == kMoveTo) dropLastPolygon();  // a trailing lone moveto does not count
    return std::move(list_);
  }

 private:
  plat::POINT device(Point p) const { return {ToDevice(p.x, g_.MinInt, g_.MaxInt), ToDevice(p.y, g_.MinInt, g_.MaxInt)}; }

  // Needs an open polygon in counts, so a moveto has to come before any other drawing element.
  void add(plat::POINT p) {
    list_.points.push_back(p);
    ++list_.counts.back();
  }

  void addUnlessRepeated(plat::POINT p) {
    if (list_.points.empty() || !(list_.points.back() == p)) add(p);
  }

  void dropLastPolygon() {
    list_.points.resize(list_.points.size() - static_cast<size_t>(list_.counts.back()));
    list_.counts.pop_back();
  }

  void moveTo(Point p) {
    // A moveto directly after another replaces it, so no one-point polygon is left behind.
    if (previous_ == kMoveTo) dropLastPolygon();
    list_.counts.push_back(0);
    add(device(p));
    last_ = start_ = p;
  }

  void lineTo(Point p) {
    // Repeats are dropped only between linetos. A lineto to the moveto's own pixel is kept, giving
    // the two points that StrokePolygons needs to draw a dot.
    if (previous_ == kLineTo) {
      addUnlessRepeated(device(p));
    } else {
      add(device(p));
    }
    last_ = p;
  }

  void curveTo(Point p1, Point p2, Point p3) {
    SubdivideCurve(last_, p1, p2, p3, g_.Flatness, g_.Increment, [&](Point q) {
      // The end point is left to the call below, which drops it if it rounds to the same pixel as
      // the point before.
      if (q == p3) return;
      add(device(q));
    });
    addUnlessRepeated(device(p3));
    last_ = p3;
  }

  // A subpath of only its moveto is closed by a point of its own: a dot, as a stroke
  // of a lineto to the same point paints.
  void closePath() {
    if (previous_ == kMoveTo) {
      add(device(start_));
    } else {
      addUnlessRepeated(device(start_));
    }
    last_ = start_;
  }

  const GState& g_;
  PolygonList list_;
  uint8_t previous_ = kNoElement;
  // Kept unrounded, so that a curve starts from the exact path position and not from its device
  // pixel.
  Point last_, start_;
};

}  // namespace

double LimitToDevice(double v, int16_t lo, int16_t hi) {
  // Written as a negated comparison because every comparison with NaN is false: NaN ends up as hi.
  if (!(v < hi)) return hi;
  if (!(v > lo)) return lo;
  return v;
}

PolygonRun BuildPolygons(const ElementStore& store, int first, int end, const GState& g) {
  Builder builder(g);
  PolygonRun run;
  int at = first;
  while (at <= end) {
    const uint8_t kind = store.bytes[at];
    if (kind == kClipNonZero || kind == kClipEvenOdd) {
      run.marker = kind;
      ++at;
      break;
    }
    const int cost = ElementCost(kind);
    // An element that would reach past end is not read; the run stops there with marker 0.
    if (at + cost - 1 > end) break;
    builder.element(store.read(at));
    at += cost;
  }
  run.next = at;
  run.list = builder.finish();
  return run;
}

void BuildPolygons(const std::vector<PathElement>& elements, const GState& g, PolygonList& into) {
  Builder builder(g, std::move(into));
  for (const PathElement& e : elements) builder.element(e);
  into = builder.finish();
}

std::vector<ClipSegment> ClipSegments(EngineContext& c) {
  const GState& g = c.current();
  std::vector<ClipSegment> segments;
  int at = g.ClipStart + 1;
  while (at <= g.ClipEnd) {
    PolygonRun run = BuildPolygons(c.clips(), at, g.ClipEnd, g);
    // Elements after the last marker have no fill rule and form no segment.
    if (run.marker == 0) break;
    segments.push_back({std::move(run.list), run.marker});
    at = run.next;
  }
  return segments;
}

plat::RECT IntersectRects(const plat::RECT& a, const plat::RECT& b) {
  // Rectangles that do not meet give crossed edges, not zeros: 0 to 5 with 8 to 10 gives left 8,
  // right 5.
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

plat::RECT PolygonBounds(const PolygonList& list, int margin) {
  if (list.points.empty()) return {};
  plat::LONG left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (const plat::POINT& p : list.points) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  // The extra 1 makes the box half-open: points from x 10 to 20 with margin 0 give 10 to 21.
  return {left - margin, top - margin, right + 1 + margin, bottom + 1 + margin};
}

void TranslatePolygons(PolygonList& list, int dx, int dy, int lo, int hi) {
  for (plat::POINT& p : list.points) {
    p.x = std::clamp(p.x + dx, lo, hi);
    p.y = std::clamp(p.y + dy, lo, hi);
  }
}

void FillPolygons(plat::HDC dc, const PolygonList& list) {
  if (list.empty()) return;
  if (list.counts.size() < 2) {
    plat::Polygon(dc, list.points.data(), list.counts[0]);
  } else {
    plat::PolyPolygon(dc, list.points.data(), list.counts.data(), static_cast<int>(list.counts.size()));
  }
}

void StrokePolygons(plat::HDC dc, const PolygonList& list) {
  if (list.points.size() < 2) return;
  const plat::POINT* p = list.points.data();
  for (const int count : list.counts) {
    if (count >= 2) plat::Polyline(dc, p, count);
    // Advances past skipped polygons too, or the later ones would start at the wrong point.
    p += count;
  }
}

}  // namespace vx
