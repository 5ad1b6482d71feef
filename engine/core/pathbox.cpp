// Boxes of the current path and of the device polygons last painted.
#include <algorithm>

#include "core/output.h"
#include "core/path.h"

namespace vx {

namespace {

void Write(const Bounds& box, double* llx, double* lly, double* urx, double* ury) {
  *llx = box.left;
  *lly = box.bottom;
  *urx = box.right;
  *ury = box.top;
}

int16_t Limit(int v, const GState& g) { return static_cast<int16_t>(std::clamp<int>(v, g.MinInt, g.MaxInt)); }

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

// Without a context or a current point the four outputs keep whatever the caller put in them.
void VX_PATHBBOX(int16_t ctx, double* llx, double* lly, double* urx, double* ury) {
  EngineContext* c = ContextOf(ctx);
  if (!c || !c->current().hasCurrentPoint()) return;
  Write(Path(*c).userBounds(), llx, lly, urx, ury);
}

void VX_THEBOX(int16_t ctx, double* llx, double* lly, double* urx, double* ury) {
  EngineContext* c = ContextOf(ctx);
  if (!c || !c->current().hasCurrentPoint()) return;
  Write(Path(*c).bounds(), llx, lly, urx, ury);
}

void VX_LASTPATHDEVICEBBOX(int16_t ctx, IntRect* r, int16_t addLineWidth, int16_t replace) {
  const EngineContext* c = ContextOf(ctx);
  // PolygonBounds gives a zero rectangle for a path without points, and then r stays as it was,
  // even when replacing.
  if (!c || c->LastPolygonBox.right <= c->LastPolygonBox.left) return;
  const GState& g = c->current();
  const plat::RECT& last = c->LastPolygonBox;  // half-open, y down
  // The stored box excludes its right and bottom edges but the result includes them: left 10,
  // right 21 become 10 and 20. Top takes the larger y.
  int left = last.left, right = last.right - 1, bottom = last.top, top = last.bottom - 1;
  if (addLineWidth != 0) {
    // Half the pen width rounded up, at least one pixel: a width of 3 gives 2, a width of 0 gives
    // 1.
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
  // Limiting the stored count to the array's capacity keeps the loop from indexing past the
  // points.
  const int count = std::clamp<int>(poly->pointCount, 0, kDevicePolygonPoints);
  for (int i = 0; i < count; ++i) {
    // An axis with no shift is skipped, so its coordinates are not limited to lo and hi either.
    if (dx != 0) poly->points[i].x = static_cast<int16_t>(std::clamp(poly->points[i].x + dx, int{lo}, int{hi}));
    if (dy != 0) poly->points[i].y = static_cast<int16_t>(std::clamp(poly->points[i].y + dy, int{lo}, int{hi}));
  }
}

}  // extern "C"
