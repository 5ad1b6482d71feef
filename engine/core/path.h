// Building the current path: the element appends that the path operators, the arcs,
// glyph outlines and path flattening share, and the walk over the path in user space.
#pragma once

#include "core/context.h"

namespace vx {

// Each appends one element at user point(s) through the CTM and answers false when it
// did not fit the path store or (lineto, curveto) there is no current point. A moveto
// straight after a moveto replaces it.
bool AppendMoveTo(EngineContext& c, Point user);
bool AppendLineTo(EngineContext& c, Point user);
bool AppendCurveTo(EngineContext& c, Point user1, Point user2, Point user3);
void AppendClosePath(EngineContext& c);
// Appends an element whose points are in device space, with the same rules.
bool AppendDeviceElement(EngineContext& c, const PathElement& e);

// Removes a trailing moveto (keeping LastElement consistent) and tells whether the path
// is long enough to paint: at least a moveto and one segment.
bool PreparePathForPainting(EngineContext& c);

// The current point taken back to user space; the level has one.
Point CurrentUserPoint(const GState& g);

// Visits the elements of the current path with their points in user space (through
// the inverse CTM, or the CTM itself when it cannot be inverted); nothing without a
// current point. The visitor may not change the path or quit the context.
template <class Visit>
void ForEachUserElement(const EngineContext& c, Visit&& visit) {
  const GState& g = c.current();
  if (!g.hasCurrentPoint()) return;
  const VxMat3 inverse = InverseOrSelf(g.CTM.M);
  c.PathStore.forEach(g.PathStart, g.PathEnd, [&](PathElement e) {
    for (int i = 0; i < PointCount(e.kind); ++i) e.points[i] = Transform(inverse, e.points[i]);
    visit(e);
  });
}

}  // namespace vx
