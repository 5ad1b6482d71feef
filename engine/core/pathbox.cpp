// Boxes of the current path and of the device polygons last painted.
#include <algorithm>
#include <limits>

#include "core/output.h"
#include "core/path.h"

namespace vx {

namespace {

struct Box {
  double left = std::numeric_limits<double>::infinity();
  double bottom = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double top = -std::numeric_limits<double>::infinity();

  void add(Point p) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  void addPoints(const PathElement& e) {
    for (int i = 0; i < PointCount(e.kind); ++i) add(e.points[i]);
  }
  void write(double* llx, double* lly, double* urx, double* ury) const {
    *llx = left;
    *lly = bottom;
    *urx = right;
    *ury = top;
  }
};

int16_t Limit(int v, const GState& g) { return static_cast<int16_t>(std::clamp<int>(v, g.MinInt, g.MaxInt)); }

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_PATHBBOX(int16_t ctx, double* llx, double* lly, double* urx, double* ury) {
  const EngineContext* c = ContextOf(ctx);
  if (!c || !c->current().hasCurrentPoint()) return;
  Box box;
  ForEachUserElement(*c, [&](const PathElement& e) { box.addPoints(e); });
  box.write(llx, lly, urx, ury);
}

void VX_THEBOX(int16_t ctx, double* llx, double* lly, double* urx, double* ury) {
  const EngineContext* c = ContextOf(ctx);
  if (!c || !c->current().hasCurrentPoint()) return;
  const GState& g = c->current();
  Box box;
  c->PathStore.forEach(g.PathStart, g.PathEnd, [&](const PathElement& e) { box.addPoints(e); });
  box.write(llx, lly, urx, ury);
}

void VX_LASTPATHDEVICEBBOX(int16_t ctx, IntRect* r, int16_t addLineWidth, int16_t replace) {
  const EngineContext* c = ContextOf(ctx);
  if (!c || c->LastPolygonBox.right <= c->LastPolygonBox.left) return;
  const GState& g = c->current();
  const plat::RECT& last = c->LastPolygonBox;  // half-open, y down
  int left = last.left, right = last.right - 1, bottom = last.top, top = last.bottom - 1;
  if (addLineWidth != 0) {
    const int h = std::max(1, (DeviceLineWidth(g, g.LineWidth) + 1) / 2);
    left -= h;
    bottom -= h;
    right += h;
    top += h;
  }
  const IntRect box{Limit(left, g), Limit(top, g), Limit(right, g), Limit(bottom, g)};
  if (replace != 0) {
    *r = box;
  } else {
    *r = IntRect{std::min(r->left, box.left), std::max(r->top, box.top), std::max(r->right, box.right),
                 std::min(r->bottom, box.bottom)};
  }
}

void VX_TRANSLATEPOLY(DevicePolygonList* poly, int16_t dx, int16_t dy, int16_t lo, int16_t hi) {
  const int count = std::clamp<int>(poly->pointCount, 0, kDevicePolygonPoints);
  for (int i = 0; i < count; ++i) {
    if (dx != 0) poly->points[i].x = static_cast<int16_t>(std::clamp(poly->points[i].x + dx, int{lo}, int{hi}));
    if (dy != 0) poly->points[i].y = static_cast<int16_t>(std::clamp(poly->points[i].y + dy, int{lo}, int{hi}));
  }
}

}  // extern "C"
