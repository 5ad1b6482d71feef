/*
 * Feeds a path to the engine and derives the scopes and point bounds that path operations use.
 */
#include "render/object_path.h"

#include <algorithm>

#include "vxcore.h"

namespace editor {

void BuildEnginePath(int16_t ctx, const PathBlock& path) {
  VX_NEWPATH(ctx);
  AppendPathSegments(ctx, path);
}

// A count of 0 gives 1..0, which is an empty scope.
PathScope WholePath(const PathBlock& path) { return {1, std::min<int>(path.count, kMaxSegments)}; }

PathScope SubPathScope(const SubPathInfo& info) { return {info.first, info.last}; }

PointBounds PathPointBounds(const PathBlock& path, PathScope scope) {
  PointBounds bounds;
  ForEachPoint(path, scope, [&](const Point& p) { IncludePoint(bounds, p); });
  return bounds;
}

}  // namespace editor
