// An object's PathBlock as engine path calls, and the scopes path operations work on.
#pragma once

#include <cstdint>

#include "document/records.h"

namespace editor {

// VX_NEWPATH, then the segments in order; segments of an unknown kind are skipped.
void BuildEnginePath(int16_t ctx, const PathBlock& path);
// The segments alone, onto the current path.
void AppendPathSegments(int16_t ctx, const PathBlock& path);

// Segments first..last (1-based) of a path; empty when first > last.
struct PathScope {
  int first = 1;
  int last = 0;
};

PathScope WholePath(const PathBlock& path);
// The sub-path holding segment: from its moveto to the first closepath at or after
// the segment, or to the segment before the next moveto, or to the path's last
// segment. Empty for a segment outside 1..count.
PathScope SubPathOf(const PathBlock& path, int segment);

// Calls visit(point) for every stored point of the scope: p1 of a moveto or lineto,
// p1, p2 and p3 of a curveto, nothing for a closepath.
template <typename Path, typename Visit>
void ForEachPoint(Path& path, PathScope scope, Visit visit) {
  for (int i = scope.first; i <= scope.last; ++i) {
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

}  // namespace editor
