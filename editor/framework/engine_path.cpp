/*
 * Replays a stored path as engine calls that extend the path being built; starting, painting and
 * clearing that path are left to the caller.
 */
#include "framework/engine_path.h"

#include <algorithm>

#include "vxcore.h"

namespace editor {

void AppendPathSegments(int16_t ctx, const PathBlock& path) {
  // Caps the stored count at kMaxSegments; segments are numbered from 1, so the loop includes
  // count itself.
  const int count = std::min<int>(path.count, kMaxSegments);
  for (int i = 1; i <= count; ++i) {
    const PathSegment& s = path.segment(i);
    switch (s.kind) {
      case kMoveTo:
        VX_MOVETO(ctx, s.p1.x, s.p1.y);
        break;
      case kLineTo:
        VX_LINETO(ctx, s.p1.x, s.p1.y);
        break;
      case kCurveTo:
        VX_CURVETO(ctx, s.p1.x, s.p1.y, s.p2.x, s.p2.y, s.p3.x, s.p3.y);
        break;
      case kClosePath:
        VX_CLOSEPATH(ctx);
        break;
      default:
        break;
    }
  }
}

}  // namespace editor
