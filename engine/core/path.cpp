// The path construction operators and VX_PATHFORALL.
#include "core/path.h"

namespace vx {

namespace {

// A flattened path whose end would reach this index does not fit the path store.
constexpr int kFlattenedEndLimit = kStoreLast - 2;

// The kind of the last element of the run start..end, kNoElement for an empty run.
uint8_t LastElementKind(const ElementStore& store, int16_t start, int16_t end) {
  // Each visit overwrites kind, so the last element's kind remains after the walk.
  uint8_t kind = kNoElement;
  store.forEach(start, end, [&](const PathElement& e) { kind = e.kind; });
  return kind;
}

}  // namespace

// A moveto, lineto or curveto that fits.
void Path::add(const PathElement& e) {
  g_.PathEnd = store_.append(g_.PathEnd, e);
  // The last point of the element becomes the current point, for a curveto its third. A closepath
  // carries no point and goes through close() instead.
  g_.CurrentPoint = e.points[PointCount(e.kind) - 1];
  g_.LastElement = e.kind;
}

bool Path::refuse() {
  // A Path built from a store and a level has no counter, so its refusals show only in the false
  // result.
  if (refused_) ++*refused_;
  return false;
}

bool Path::append(const PathElement& e) {
  if (e.kind == kClosePath) return close() || refuse();
  // Room is measured from the present end, before a moveto that is about to be replaced gives its
  // bytes back.
  if (!PointElementFits(g_.PathEnd, ElementCost(e.kind))) return refuse();
  if (e.kind == kMoveTo) {
    // Stepping back over the previous moveto lets add() write over it: moves to (1,1) and then
    // (5,5) leave only (5,5).
    if (g_.LastElement == kMoveTo) g_.PathEnd = static_cast<int16_t>(g_.PathEnd - ElementCost(kMoveTo));
    add(e);
    // Follows add(), which has just set CurrentPoint to the new point.
    g_.SubpathStart = g_.CurrentPoint;
    return true;
  }
  // A missing current point is not a lack of room, so it returns false without counting in
  // RefusedElements.
  if (!g_.hasCurrentPoint()) return false;
  add(e);
  return true;
}

bool Path::close() {
  // A closepath with nothing to do counts as success, so append() does not record it as refused.
  if (g_.LastElement == kClosePath || !g_.hasCurrentPoint()) return true;
  if (!ByteElementFits(g_.PathEnd)) return false;
  g_.PathEnd = store_.append(g_.PathEnd, {kClosePath, {}});
  // A lineto after the closepath therefore continues from the start of the closed subpath.
  g_.CurrentPoint = g_.SubpathStart;
  g_.LastElement = kClosePath;
  return true;
}

void Path::clear() {
  g_.PathEnd = g_.PathStart;
  g_.LastElement = kNoElement;
}

bool Path::dropTrailingMoveTo() {
  if (g_.LastElement == kMoveTo) {
    g_.PathEnd = static_cast<int16_t>(g_.PathEnd - ElementCost(kMoveTo));
    // The kind before the moveto is not kept anywhere, so it is found by walking what is left.
    // CurrentPoint stays where the moveto put it.
    g_.LastElement = LastElementKind(store_, g_.PathStart, g_.PathEnd);
  }
  // The run must take more than 25 bytes: with PathStart at 100, an end of 125 is too short and
  // 126 is enough.
  return g_.PathEnd > g_.PathStart + 25;
}

void Path::dropEmptyContour(int16_t start) {
  // The end must match exactly, so a contour with a segment between the moveto and the closepath
  // is kept whole.
  if (g_.LastElement != kClosePath || g_.PathEnd != start + ElementCost(kMoveTo) + ElementCost(kClosePath)) return;
  g_.PathEnd = static_cast<int16_t>(g_.PathEnd - ElementCost(kClosePath));
  g_.LastElement = kMoveTo;
  g_.CurrentPoint = g_.SubpathStart;
}

void Path::rewind(const PathMark& mark) {
  // Only the level's fields go back; bytes beyond the mark stay in the store until later appends
  // overwrite them.
  g_.PathEnd = mark.end;
  g_.LastElement = mark.lastKind;
  g_.SubpathStart = mark.subpathStart;
  g_.CurrentPoint = mark.currentPoint;
}

void Path::replace(const ElementStore& from, int16_t end, const PathMark& ends) {
  PathMark mark = ends;
  // The end comes from where the copy finishes in this store, since ends.end counts from the start
  // of another run.
  mark.end = CopyRun(from, 0, end, store_, g_.PathStart);
  rewind(mark);
}

void Path::copyAfter(GState& next) const {
  // One past this path's end, so the two runs share no index: an end of 100 gives a start of 101.
  // Only the bounds of next are set here; its current point, subpath start and last kind must
  // already agree with the copied path.
  next.PathStart = static_cast<int16_t>(g_.PathEnd + 1);
  next.PathEnd = CopyRun(store_, g_.PathStart, g_.PathEnd, store_, next.PathStart);
}

bool Path::flatten(ElementStore& work) {
  if (empty()) return true;
  work.bytes[0] = kNoElement;
  // The work run starts at 0 but is copied to PathStart, so the limit is lowered by that much:
  // with PathStart at 100, an end of 40 in work becomes 140 in the store.
  const int room = kFlattenedEndLimit - g_.PathStart;
  PathMark flat{0, kNoElement, {}, {}};
  bool fits = true;
  forEachFlattened([&](const PathElement& e) {
    // The visitor cannot stop the walk, so after the first misfit the remaining elements are
    // passed over.
    if (!fits) return;
    if (flat.end + ElementCost(e.kind) >= room) {
      fits = false;
      return;
    }
    flat.end = work.append(flat.end, e);
    flat.lastKind = e.kind;
    if (e.kind == kMoveTo) flat.subpathStart = e.points[0];
    // Curves arrive here as linetos, so points[0] is the end point of whatever is not a closepath.
    flat.currentPoint = e.kind == kClosePath ? flat.subpathStart : e.points[0];
  });
  if (!fits) return refuse();
  // The path is overwritten only after the walk, which reads the same store.
  replace(work, flat.end, flat);
  return true;
}

Bounds Path::bounds() const {
  Bounds box;
  // Control points of curves count too, so the box may be larger than the drawn outline. An empty
  // path leaves it empty, with left greater than right.
  forEach([&](const PathElement& e) { box.addPoints(e); });
  return box;
}

Bounds Path::userBounds() const {
  Bounds box;
  // Each point is taken back before it is boxed; under a rotated CTM, converting the device box
  // instead would give a different result.
  forEachInUserSpace([&](const PathElement& e) { box.addPoints(e); });
  return box;
}

bool AppendMoveTo(EngineContext& c, Point user) {
  // The point is stored in device space, so a later change of the CTM does not move it.
  return Path(c).append({kMoveTo, {Transform(c.current().CTM.M, user)}});
}

bool AppendLineTo(EngineContext& c, Point user) {
  return Path(c).append({kLineTo, {Transform(c.current().CTM.M, user)}});
}

bool AppendCurveTo(EngineContext& c, Point user1, Point user2, Point user3) {
  const VxMat3& m = c.current().CTM.M;
  return Path(c).append({kCurveTo, {Transform(m, user1), Transform(m, user2), Transform(m, user3)}});
}

// When the CTM has no inverse the matrix itself is applied, and the result is then not the point
// the caller gave.
Point CurrentUserPoint(const GState& g) { return Transform(InverseOrSelf(g.CTM.M), g.CurrentPoint); }

void MoveCurrentUserPoint(EngineContext& c, Point user) {
  Path(c).moveCurrentPoint(Transform(c.current().CTM.M, user));
}

namespace {

// The user point d away from the current point; d itself on an empty path.
Point RelativeToCurrent(const GState& g, Point d) {
  // From a current point of (10,20), an offset of (3,-5) gives (13,15).
  if (!g.hasCurrentPoint()) return d;
  const Point p = CurrentUserPoint(g);
  return {p.x + d.x, p.y + d.y};
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_NEWPATH(int16_t ctx) {
  if (EngineContext* c = ContextOf(ctx)) Path(*c).clear();
}

void VX_CURRENTPOINT(int16_t ctx, double* x, double* y) {
  const GState* g = CurrentGState(ctx);
  // Without a current point x and y are left unwritten, so the caller has to preset them to
  // notice.
  if (!g || !g->hasCurrentPoint()) return;
  const Point p = CurrentUserPoint(*g);
  *x = p.x;
  *y = p.y;
}

void VX_MOVETO(int16_t ctx, double x, double y) {
  if (EngineContext* c = ContextOf(ctx)) AppendMoveTo(*c, {x, y});
}

void VX_RMOVETO(int16_t ctx, double dx, double dy) {
  // On an empty path the offset is used as an absolute user point, so this acts as VX_MOVETO.
  if (EngineContext* c = ContextOf(ctx)) AppendMoveTo(*c, RelativeToCurrent(c->current(), {dx, dy}));
}

void VX_LINETO(int16_t ctx, double x, double y) {
  if (EngineContext* c = ContextOf(ctx)) AppendLineTo(*c, {x, y});
}

void VX_RLINETO(int16_t ctx, double dx, double dy) {
  EngineContext* c = ContextOf(ctx);
  // Checked first because RelativeToCurrent would take the offset as an absolute point.
  if (c && c->current().hasCurrentPoint()) AppendLineTo(*c, RelativeToCurrent(c->current(), {dx, dy}));
}

void VX_CURVETO(int16_t ctx, double x1, double y1, double x2, double y2, double x3, double y3) {
  if (EngineContext* c = ContextOf(ctx)) AppendCurveTo(*c, {x1, y1}, {x2, y2}, {x3, y3});
}

void VX_RCURVETO(int16_t ctx, double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
  EngineContext* c = ContextOf(ctx);
  if (!c || !c->current().hasCurrentPoint()) return;
  const GState& g = c->current();
  // All three offsets count from the same current point, not from one another: from (10,10),
  // offsets (1,0), (2,0) and (3,0) give x values of 11, 12 and 13.
  AppendCurveTo(*c, RelativeToCurrent(g, {dx1, dy1}), RelativeToCurrent(g, {dx2, dy2}),
                RelativeToCurrent(g, {dx3, dy3}));
}

void VX_CLOSEPATH(int16_t ctx) {
  if (EngineContext* c = ContextOf(ctx)) Path(*c).append({kClosePath, {}});
}

void VX_PATHFORALL(int16_t ctx, VxPointProc moveProc, VxPointProc lineProc, VxCurveProc curveProc,
                   VxCloseProc closeProc, void* data) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  // The inverse CTM is taken once before the walk, so a callback that changes the CTM does not
  // alter the points still to come. The callbacks run while the store is being read.
  Path(*c).forEachInUserSpace([&](const PathElement& e) {
    const Point* p = e.points;
    switch (e.kind) {
      case kMoveTo: moveProc(ctx, p[0].x, p[0].y, data); break;
      case kLineTo: lineProc(ctx, p[0].x, p[0].y, data); break;
      case kCurveTo: curveProc(ctx, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, data); break;
      case kClosePath: closeProc(ctx, data); break;
      default: break;
    }
  });
}

}  // extern "C"
