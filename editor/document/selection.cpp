/*
 * Keeps the selected segment and point of the current object and works out the handles shown for
 * them. SelectSegment and SelectPathEnd set segment, point and dragged point and then run
 * ComputeHandles; a hit test sets the same fields but leaves the handles as they were, so
 * ComputeHandles has to run after a hit. Hit tests walk the objects from the last place down and
 * use bounds to pass over objects, or whole runs of them, before reading a record.
 */
#include "document/selection.h"

#include <algorithm>
#include <cmath>

namespace editor {

namespace {

// Segment k of the path, or null when k lies outside 1..count.
const PathSegment* At(const PathBlock& path, int32_t k) {
  return k >= 1 && k <= path.count ? &path.segment(k) : nullptr;
}

bool KindAt(const PathBlock& path, int32_t k, uint16_t kind) {
  const PathSegment* s = At(path, k);
  return s && s->kind == kind;
}

Point EndPoint(const PathSegment& s) { return s.kind == kCurveTo ? s.p3 : s.p1; }

int32_t SubPathStart(const PathBlock& path, int32_t s) {
  int32_t k = s;
  while (k > 1 && !KindAt(path, k, kMoveTo)) --k;
  return k;
}

// Stops at a closepath, which belongs to the sub-path, or at the next moveto, which does not. For
// moveto, lineto, lineto, closepath, moveto, curveto, first 1 gives 4 and first 5 gives 6; a lone
// moveto ends at itself.
int32_t SubPathEnd(const PathBlock& path, int32_t first) {
  if (first + 1 > path.count) return first;
  int32_t k = first + 1;
  while (k < path.count && !KindAt(path, k, kClosePath) && !KindAt(path, k, kMoveTo)) ++k;
  return KindAt(path, k, kMoveTo) ? k - 1 : k;
}

// The end of segment k; a closepath ends at its sub-path's moveto.
Point EndOf(const PathBlock& path, int32_t k) {
  const PathSegment* s = At(path, k);
  if (!s) return {};
  if (s->kind == kClosePath) return path.segment(SubPathStart(path, k)).p1;
  return EndPoint(*s);
}

bool WeldableShape(const PathBlock& path, const SubPathInfo& info) {
  const auto kindAfter = [&](int32_t n, uint16_t kind) { return KindAt(path, info.first + n, kind); };
  if (info.count == 3 && kindAfter(1, kLineTo) && kindAfter(2, kLineTo)) return false;
  if (info.count == 4 && kindAfter(1, kLineTo) && kindAfter(2, kLineTo) && kindAfter(3, kClosePath)) return false;
  if (info.count <= 2) return info.count == 2 && kindAfter(1, kCurveTo);
  return true;
}

void SetHandles(Selection& sel, std::initializer_list<Point> points) {
  sel.handleCount = static_cast<int32_t>(points.size());
  std::copy(points.begin(), points.end(), sel.handles.begin());
}

// Handle 1 at anchor, then the points of the segment after s; it becomes the shown one.
void HandlesWithNext(Selection& sel, const PathBlock& path, int32_t s, Point anchor) {
  const PathSegment* next = At(path, s + 1);
  if (next && next->kind == kLineTo)
    SetHandles(sel, {anchor, next->p1});
  else if (next && next->kind == kCurveTo)
    SetHandles(sel, {anchor, next->p1, next->p2, next->p3});
  else
    SetHandles(sel, {anchor});
  // The shown segment moves on even when the next one is a moveto or closepath, which adds no
  // handles.
  sel.shown = next ? s + 1 : s;
}

// Handle 1 is the end of the segment before, because a curveto stores its two controls and its end
// but not its start.
void CurveHandles(Selection& sel, const PathBlock& path, int32_t s) {
  const PathSegment& c = path.segment(s);
  SetHandles(sel, {EndOf(path, s - 1), c.p1, c.p2, c.p3});
  sel.shown = s;
}

struct DeviceBox {
  double left, top, right, bottom;
};

Point ToDevice(const ViewMapping& v, const Point& p) {
  return {std::round(v.a * p.x + v.c * p.y + v.tx), std::round(v.b * p.x + v.d * p.y + v.ty)};
}

bool Inside(const DeviceBox& box, const Point& p) {
  return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// The page box that holds every point whose rounded device image may fall inside box;
// empty when the view cannot be inverted, so that nothing is culled.
PointBounds PageBoxOf(const ViewMapping& v, const DeviceBox& box) {
  const double det = v.a * v.d - v.b * v.c;
  PointBounds page;
  if (!std::isfinite(det) || det == 0) return page;
  // Rounding shifts a coordinate by at most half a pixel, so the box grows by 0.5 on each side.
  // Four corners are mapped back because a rotated view turns the box into a slanted one. With a =
  // d = 2 and the other terms 0, a box from 96 to 104 becomes 47.75 to 52.25 on the page.
  const double corners[4][2] = {{box.left - 0.5, box.top - 0.5},
                                {box.right + 0.5, box.top - 0.5},
                                {box.left - 0.5, box.bottom + 0.5},
                                {box.right + 0.5, box.bottom + 0.5}};
  for (const auto& c : corners) {
    const double dx = c[0] - v.tx;
    const double dy = c[1] - v.ty;
    IncludePoint(page, {(v.d * dx - v.c * dy) / det, (v.a * dy - v.b * dx) / det});
  }
  // Widens the page box by about a billionth of its largest coordinate, so that floating-point
  // error in the inversion does not cull a point right on the border.
  const double margin = 1e-9 * (1 + std::max({std::fabs(page.minX), std::fabs(page.maxX), std::fabs(page.minY),
                                              std::fabs(page.maxY)}));
  page.minX -= margin;
  page.minY -= margin;
  page.maxX += margin;
  page.maxY += margin;
  return page;
}

bool MayHold(const PointBounds& object, const PointBounds& page) {
  // An object without points cannot be hit, so this test must come before the one on an empty page
  // box, which lets the others through.
  if (object.empty) return false;
  if (page.empty) return true;
  return object.maxX >= page.minX && object.minX <= page.maxX && object.maxY >= page.minY &&
         object.minY <= page.maxY;
}

// The first point of path inside box, segments from the last down.
bool FindPoint(const PathBlock& path, const ViewMapping& view, const DeviceBox& box, DraggedPoint& found) {
  for (int32_t k = path.count; k >= 1; --k) {
    const PathSegment& s = path.segment(k);
    if (s.kind == kClosePath) continue;
    const Point* points[3] = {&s.p1, &s.p2, &s.p3};
    const int32_t tried = s.kind == kCurveTo ? 3 : 1;
    for (int32_t p = 0; p < tried; ++p) {
      if (!Inside(box, ToDevice(view, *points[p]))) continue;
      found = {k, p + 1};
      return true;
    }
  }
  return false;
}

// The first place of object i's run when the run's stored objects all miss the page box
// (and the current object, whose copy in memory may have moved, is not among them from
// i down); else 0.
uint32_t MissedRunStart(DocumentState& doc, uint32_t i, const PointBounds& page) {
  // Places start at 1, so i - 1 puts the first place of a run on a multiple of kBoundsRun. If that
  // were 100, place 250 would lie in run 2, which starts at 201. It also leaves 0 free to mean
  // that nothing is skipped.
  const uint32_t run = (i - 1) / kBoundsRun;
  const uint32_t first = run * kBoundsRun + 1;
  if (doc.current >= first && doc.current <= i) return 0;
  return MayHold(RunBoundsOf(doc.work, run), page) ? 0 : first;
}

bool HitTestFrom(DocumentState& doc, const ViewMapping& view, double x, double y, int32_t tolerance,
                 uint32_t lowest) {
  const DeviceBox box{x - tolerance, y - tolerance, x + tolerance, y + tolerance};
  const PointBounds page = PageBoxOf(view, box);
  ObjectRecord object;
  // lowest is 0 when HitTestLastObject meets an empty document; the test against 1 then ends the
  // loop before the unsigned i can wrap.
  for (uint32_t i = ObjectCount(doc); i >= lowest && i >= 1; --i) {
    if (const uint32_t skipTo = MissedRunStart(doc, i, page)) {
      // The loop's own step then goes from the first place of this run to the last place of the
      // run below.
      i = skipTo;
      continue;
    }
    const bool current = i == doc.current;
    const PointBounds bounds = current ? BoundsOfPoints(doc.object.path) : doc.work.boundsOf(i);
    if (!MayHold(bounds, page)) continue;
    // An object that cannot be read is passed over, and the search goes on below it.
    if (!ReadObject(doc, i, object)) continue;
    DraggedPoint found;
    if (!FindPoint(object.path, view, box, found)) continue;
    if (!current) {
      // The current object must be stored before doc.object is overwritten, or its changes in
      // memory would be lost. If that fails, the hit is given up before the current object and the
      // selection are reassigned.
      if (!StoreObject(doc, doc.current)) return false;
      doc.object = object;
      doc.current = i;
    }
    doc.selection.segment = found.segment;
    doc.selection.point = found.point;
    doc.selection.dragged = found;
    return true;
  }
  return false;
}

}  // namespace

SubPathInfo ComputeSubPathInfo(const DocumentState& doc, int32_t s) {
  SubPathInfo info;
  const PathBlock& path = doc.object.path;
  if (ObjectCount(doc) == 0 || doc.current == 0 || path.count == 0 || s < 1 || s > path.count) return info;
  info.first = SubPathStart(path, s);
  info.last = SubPathEnd(path, info.first);
  info.count = info.last - info.first + 1;
  info.final = info.last == path.count;
  info.closed = KindAt(path, info.last, kClosePath);
  info.mayClose = !(info.last == kMaxSegments || info.closed ||
                    (info.count == 2 && KindAt(path, info.first + 1, kLineTo)) || !info.final);
  info.mayMoveToTop = KindAt(path, path.count, kClosePath) && !info.final;
  info.mayWeld = WeldableShape(path, info);
  if (info.mayWeld) {
    const int32_t drawing = info.closed ? info.last - 1 : info.last;
    const Point end = EndPoint(path.segment(drawing));
    const Point start = path.segment(info.first).p1;
    // The comparison is exact, so ends that differ in the last bit do not meet. endsMeet is
    // decided for weldable shapes alone; for the others it stays false even when their ends
    // coincide.
    if (end.x == start.x && end.y == start.y) {
      info.endsMeet = true;
      info.mayWeld = false;
    }
  }
  return info;
}

void ComputeHandles(DocumentState& doc) {
  Selection& sel = doc.selection;
  const PathBlock& path = doc.object.path;
  const int32_t s = sel.segment;
  const PathSegment* seg = At(path, s);
  if (ObjectCount(doc) == 0 || doc.current == 0 || path.count == 0 || !seg) {
    sel.handleCount = 0;
    sel.segment = sel.point = sel.shown = 0;
    return;
  }
  const int32_t n = path.count;
  const bool closesNext = KindAt(path, s + 1, kClosePath);
  const Point start = path.segment(SubPathStart(path, s)).p1;
  switch (seg->kind) {
    case kMoveTo:
      HandlesWithNext(sel, path, s, seg->p1);
      break;
    case kLineTo:
      if (s == n) {
        SetHandles(sel, {EndOf(path, s - 1), seg->p1});
        sel.shown = s;
      } else if (closesNext) {
        // The shown segment is the closing edge, which runs from the end of this line to the
        // sub-path's moveto.
        SetHandles(sel, {seg->p1, start});
        sel.shown = s + 1;
      } else {
        HandlesWithNext(sel, path, s, seg->p1);
      }
      break;
    case kCurveTo:
      // A curve shows its own four handles unless its end point is selected and another segment
      // follows; from segment 254 on it shows them in either case.
      if (s == n || sel.point != 3 || s + 1 > kMaxSegments - 1) {
        CurveHandles(sel, path, s);
      } else if (closesNext) {
        SetHandles(sel, {seg->p3, start});
        sel.shown = s + 1;
      } else {
        HandlesWithNext(sel, path, s, seg->p3);
      }
      break;
    // A selected closepath leaves the earlier handles in place; SelectSegment and SelectPathEnd
    // step back from a closepath before they come here.
    default:
      break;
  }
}

void ResetSelection(DocumentState& doc) {
  doc.selection.segment = doc.selection.point = doc.selection.shown = 1;
  ComputeHandles(doc);
}

void SelectSegment(DocumentState& doc, int32_t s) {
  const PathBlock& path = doc.object.path;
  if (KindAt(path, s, kClosePath)) s = SubPathStart(path, s);
  doc.selection.segment = s;
  doc.selection.point = 1;
  doc.selection.dragged = {s, 1};
  ComputeHandles(doc);
}

void SelectPathEnd(DocumentState& doc) {
  const PathBlock& path = doc.object.path;
  // An empty path gives s = 0, which ComputeHandles turns into a cleared selection.
  const int32_t s = KindAt(path, path.count, kClosePath) ? path.count - 1 : path.count;
  const int32_t point = KindAt(path, s, kCurveTo) ? 3 : 1;
  doc.selection.segment = s;
  doc.selection.point = point;
  doc.selection.dragged = {s, point};
  ComputeHandles(doc);
}

bool HitTestPoints(DocumentState& doc, const ViewMapping& view, double x, double y, int32_t tolerance) {
  return HitTestFrom(doc, view, x, y, tolerance, 1);
}

bool HitTestLastObject(DocumentState& doc, const ViewMapping& view, double x, double y, int32_t tolerance) {
  return HitTestFrom(doc, view, x, y, tolerance, ObjectCount(doc));
}

}  // namespace editor
