// Path editing: the Modify menu's operations on a PathBlock around the selection, and
// the sub-path variants of Delete and Duplicate.
//
// Each operation checks its own preconditions and answers false, leaving the path as it
// was, when they fail. Segment indices are 1-based; the anchor is the shown segment.
#pragma once

#include <cstdint>

#include "document/records.h"
#include "document/selection.h"
#include "render/object_path.h"

namespace editor {

// A vector length; a zero length counts as this when divided by.
constexpr double kZeroLength = 0.0000003;
// Reduce Path merges two curves when the merged one stays this close to them, in per
// cent of its end points' distance.
constexpr double kReduceFitPercent = 1.0;

// The end of segment k: p1 of a moveto or lineto, p3 of a curveto, the sub-path's moveto
// point for a closepath; the origin outside 1..count.
Point SegmentEnd(const PathBlock& path, int32_t k);

bool CloseSubPath(PathBlock& path, const SubPathInfo& info);
bool OpenSubPath(PathBlock& path, const SubPathInfo& info);
// The end of the sub-path's last drawing segment becomes its moveto point.
bool WeldSubPath(PathBlock& path, const SubPathInfo& info);

// How Delete SubPath Segment went, which decides what is selected afterwards.
enum class SegmentDeletion {
  kRefused,
  kSubPath,       // the whole sub-path went
  kLast,          // the last segment (or the last two) went: select the path's end
  kFirst,         // the moveto took the first segment's end: select the moveto
  kInner,         // a middle segment went: select the one before the selected segment
};
SegmentDeletion DeleteSubPathSegment(PathBlock& path, const SubPathInfo& info, int32_t anchor);

// Puts the sub-path at the end of the path; the count is unchanged.
bool MoveSubPathToTop(PathBlock& path, const SubPathInfo& info);

bool LineToBezier(PathBlock& path, int32_t anchor);
bool BezierToLine(PathBlock& path, int32_t anchor);
// The line becomes two, meeting at its midpoint.
bool SplitLine(PathBlock& path, int32_t anchor);
// The curve becomes its two halves at t = 0.5.
bool SplitBezier(PathBlock& path, int32_t anchor);

// Two consecutive curves start, first, second merged into one. Refused when the end
// points (nearly) meet or the joint's parameter leaves [0.0125, 0.9875]: the merge
// divides by both.
struct CurveMerge {
  bool merged = false;
  PathSegment curve;
  // The farthest the merged curve strays from the two, compared at matching parameters
  // (the joint included), in per cent of its end points' distance.
  double fitError = 0;
};
CurveMerge MergeCurves(Point start, const PathSegment& first, const PathSegment& second);

// The anchor curve and the next one of the sub-path become one.
bool CombineBeziers(PathBlock& path, const SubPathInfo& info, int32_t anchor);
// Merges runs of curves while each merge fits within kReduceFitPercent; answers how many
// merges were made.
int ReducePath(PathBlock& path);

// Mirrors the scope's points inside their bounding box; a Square only changes the sign
// of its frame's flip factor.
bool FlipPath(PathBlock& path, PathScope scope, bool horizontal);
// The sub-path drawn the other way round.
bool ReverseSubPath(PathBlock& path, const SubPathInfo& info);
bool SquareToPath(PathBlock& path);

// Removes the sub-path; the path may be left empty.
bool DeleteSubPath(PathBlock& path, const SubPathInfo& info);
// Appends a copy of the sub-path when it fits.
bool DuplicateSubPath(PathBlock& path, const SubPathInfo& info);

}  // namespace editor
