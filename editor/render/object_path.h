// An object's PathBlock as engine path calls, and the scopes path operations work on.
#pragma once

#include <algorithm>
#include <cstdint>

#include "document/records.h"
#include "document/selection.h"
#include "document/work_file.h"
#include "framework/engine_path.h"

namespace editor {

// VX_NEWPATH, then the segments in order; segments of an unknown kind are skipped.
void BuildEnginePath(int16_t ctx, const PathBlock& path);

// Segments first..last (1-based) of a path; empty when first > last.
struct PathScope {
  int first = 1;
  int last = 0;
};

PathScope WholePath(const PathBlock& path);
// The sub-path the info describes (empty when it describes none).
PathScope SubPathScope(const SubPathInfo& info);

// Calls visit(point) for every stored point of the scope: p1 of a moveto or lineto,
// p1, p2 and p3 of a curveto, nothing for a closepath. Segments outside 1..count are
// not part of any scope.
template <typename Path, typename Visit>
void ForEachPoint(Path& path, PathScope scope, Visit visit) {
  const int last = std::min({scope.last, static_cast<int>(path.count), kMaxSegments});
  for (int i = std::max(scope.first, 1); i <= last; ++i) {
    auto& s = path.segment(i);
    switch (s.kind) {
      case kMoveTo:
      case kLineTo:
        visit(s.p1);
        break;
      case kCurveTo:
        visit(s.p1), visit(s.p2), visit(s.p3);
        break;
      default:
        break;
    }
  }
}

// The smallest and largest x and y of the scope's points, control points included.
PointBounds PathPointBounds(const PathBlock& path, PathScope scope);

}  // namespace editor
