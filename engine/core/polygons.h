// Device polygon lists: a run of path or clip elements turned into integer device
// polygons, as the device's polygon and polyline primitives take them.
#pragma once

#include <vector>

#include "core/context.h"
#include "plat/types.h"

namespace vx {

constexpr uint8_t kClipNonZero = 7;
constexpr uint8_t kClipEvenOdd = 8;

struct PolygonList {
  std::vector<plat::POINT> points;  // all polygons back to back
  std::vector<int> counts;          // points per polygon

  bool empty() const { return points.empty(); }
};

struct PolygonRun {
  PolygonList list;
  int next = 0;          // index of the element after the run's clip marker (or past the end)
  uint8_t marker = 0;    // the marker that ended the run, 0 at the end of the elements
};

// A device coordinate limited to [lo, hi]; an infinity or NaN becomes a limit.
double LimitToDevice(double v, int16_t lo, int16_t hi);

// Builds the polygons of the elements from index first up to end (inclusive) or the
// first clip marker, with g's flatness, increment and 16-bit coordinate limits.
PolygonRun BuildPolygons(const ElementStore& store, int first, int end, const GState& g);

// The polygons of the elements into into (its storage reused), as BuildPolygons makes
// them of a run of the same elements.
void BuildPolygons(const std::vector<PathElement>& elements, const GState& g, PolygonList& into);

// One segment of a level's clip path: its polygons and its fill rule's marker.
struct ClipSegment {
  PolygonList polygons;
  uint8_t marker;
};

// The segments of the current level's clip path, in order.
std::vector<ClipSegment> ClipSegments(EngineContext& c);

// The common part of two half-open rectangles (empty when they do not meet).
plat::RECT IntersectRects(const plat::RECT& a, const plat::RECT& b);

// The box of the points, half-open, grown by margin on every side; empty for no points.
plat::RECT PolygonBounds(const PolygonList& list, int margin);

// Every point shifted by (dx, dy) and limited to [lo, hi].
void TranslatePolygons(PolygonList& list, int dx, int dy, int lo, int hi);

// Draws the polygons filled with the DC's pen, brush and fill mode: one polygon or one
// poly-polygon.
void FillPolygons(plat::HDC dc, const PolygonList& list);
// Draws every polygon as an open polyline with the DC's pen.
void StrokePolygons(plat::HDC dc, const PolygonList& list);

}  // namespace vx
