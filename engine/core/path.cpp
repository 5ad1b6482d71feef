// The path construction operators and VX_PATHFORALL.
#include "core/path.h"

namespace vx {

namespace {

// Appends a moveto, lineto or curveto in device space; the caller checked that it fits.
void AppendDevice(EngineContext& c, const PathElement& e) {
  GState& g = c.current();
  g.PathEnd = c.PathStore.append(g.PathEnd, e);
  g.CurrentPoint = e.points[PointCount(e.kind) - 1];
  g.LastElement = e.kind;
}

}  // namespace

bool AppendDeviceElement(EngineContext& c, const PathElement& e) {
  GState& g = c.current();
  if (e.kind == kClosePath) {
    AppendClosePath(c);
    return true;
  }
  if (!PointElementFits(g.PathEnd, ElementCost(e.kind))) return false;
  if (e.kind == kMoveTo) {
    if (g.LastElement == kMoveTo) g.PathEnd = static_cast<int16_t>(g.PathEnd - ElementCost(kMoveTo));
    AppendDevice(c, e);
    g.SubpathStart = g.CurrentPoint;
    return true;
  }
  if (!g.hasCurrentPoint()) return false;
  AppendDevice(c, e);
  return true;
}

bool AppendMoveTo(EngineContext& c, Point user) {
  return AppendDeviceElement(c, {kMoveTo, {Transform(c.current().CTM.M, user)}});
}

bool AppendLineTo(EngineContext& c, Point user) {
  return AppendDeviceElement(c, {kLineTo, {Transform(c.current().CTM.M, user)}});
}

bool AppendCurveTo(EngineContext& c, Point user1, Point user2, Point user3) {
  const VxMat3& m = c.current().CTM.M;
  return AppendDeviceElement(c, {kCurveTo, {Transform(m, user1), Transform(m, user2), Transform(m, user3)}});
}

void AppendClosePath(EngineContext& c) {
  GState& g = c.current();
  if (g.LastElement == kClosePath || !g.hasCurrentPoint() || !ByteElementFits(g.PathEnd)) return;
  g.PathEnd = c.PathStore.append(g.PathEnd, {kClosePath, {}});
  g.CurrentPoint = g.SubpathStart;
  g.LastElement = kClosePath;
}

Point CurrentUserPoint(const GState& g) { return Transform(InverseOrSelf(g.CTM.M), g.CurrentPoint); }

namespace {

// The user point d away from the current point; d itself on an empty path.
Point RelativeToCurrent(const GState& g, Point d) {
  if (!g.hasCurrentPoint()) return d;
  const Point p = CurrentUserPoint(g);
  return {p.x + d.x, p.y + d.y};
}

}  // namespace

namespace {

// The kind of the last element of the run start..end, kNoElement for an empty run.
uint8_t LastElementKind(const ElementStore& store, int16_t start, int16_t end) {
  uint8_t kind = kNoElement;
  store.forEach(start, end, [&](const PathElement& e) { kind = e.kind; });
  return kind;
}

}  // namespace

bool PreparePathForPainting(EngineContext& c) {
  GState& g = c.current();
  if (g.LastElement == kMoveTo) {
    g.PathEnd = static_cast<int16_t>(g.PathEnd - ElementCost(kMoveTo));
    g.LastElement = LastElementKind(c.PathStore, g.PathStart, g.PathEnd);
  }
  return g.PathEnd > g.PathStart + 25;
}

}  // namespace vx

using namespace vx;

extern "C" {

void VX_NEWPATH(int16_t ctx) {
  if (GState* g = CurrentGState(ctx)) {
    g->PathEnd = g->PathStart;
    g->LastElement = kNoElement;
  }
}

void VX_CURRENTPOINT(int16_t ctx, double* x, double* y) {
  const GState* g = CurrentGState(ctx);
  if (!g || !g->hasCurrentPoint()) return;
  const Point p = CurrentUserPoint(*g);
  *x = p.x;
  *y = p.y;
}

void VX_MOVETO(int16_t ctx, double x, double y) {
  if (EngineContext* c = ContextOf(ctx)) AppendMoveTo(*c, {x, y});
}

void VX_RMOVETO(int16_t ctx, double dx, double dy) {
  if (EngineContext* c = ContextOf(ctx)) AppendMoveTo(*c, RelativeToCurrent(c->current(), {dx, dy}));
}

void VX_LINETO(int16_t ctx, double x, double y) {
  if (EngineContext* c = ContextOf(ctx)) AppendLineTo(*c, {x, y});
}

void VX_RLINETO(int16_t ctx, double dx, double dy) {
  EngineContext* c = ContextOf(ctx);
  if (c && c->current().hasCurrentPoint()) AppendLineTo(*c, RelativeToCurrent(c->current(), {dx, dy}));
}

void VX_CURVETO(int16_t ctx, double x1, double y1, double x2, double y2, double x3, double y3) {
  if (EngineContext* c = ContextOf(ctx)) AppendCurveTo(*c, {x1, y1}, {x2, y2}, {x3, y3});
}

void VX_RCURVETO(int16_t ctx, double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
  EngineContext* c = ContextOf(ctx);
  if (!c || !c->current().hasCurrentPoint()) return;
  const GState& g = c->current();
  AppendCurveTo(*c, RelativeToCurrent(g, {dx1, dy1}), RelativeToCurrent(g, {dx2, dy2}),
                RelativeToCurrent(g, {dx3, dy3}));
}

void VX_CLOSEPATH(int16_t ctx) {
  if (EngineContext* c = ContextOf(ctx)) AppendClosePath(*c);
}

void VX_PATHFORALL(int16_t ctx, VxPointProc moveProc, VxPointProc lineProc, VxCurveProc curveProc,
                   VxCloseProc closeProc, void* data) {
  const EngineContext* c = ContextOf(ctx);
  if (!c) return;
  ForEachUserElement(*c, [&](const PathElement& e) {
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
