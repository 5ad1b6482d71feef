/*
 * Runs one path operation on the current object and then decides which segment stays selected,
 * since an operation can renumber the segments. The menu commands go through one dispatcher, which
 * measures the selected sub-path and notes the anchor before the path changes, because the
 * follow-up selection is worked out from those old numbers. An operation that refuses ends the
 * command before the selection is touched. Deleting and duplicating a sub-path have their own
 * entry points with the same order: check, operate, reselect.
 */
#include "tools/path_edit_commands.h"

#include <algorithm>

#include "tools/path_edit.h"

namespace editor {

namespace {

using C = PathCommand;

// Segments are numbered from 1, so an empty path fails the range test too. The code below indexes
// the path by the selection without checking again.
bool HasSelection(const DocumentState& doc) {
  const PathBlock& path = doc.object.path;
  return ObjectCount(doc) > 0 && doc.current != 0 && doc.selection.segment >= 1 && doc.selection.segment <= path.count;
}

// Needs a selection that passed HasSelection. A point number other than 2 or 3 means p1.
Point SelectedPoint(const DocumentState& doc) {
  const PathSegment& s = doc.object.path.segment(doc.selection.segment);
  return doc.selection.point == 3 ? s.p3 : doc.selection.point == 2 ? s.p2 : s.p1;
}

// The sub-path went to the end: the selection follows it, then the point is found again
// where it is drawn.
void FollowMovedSubPath(DocumentState& doc, const SubPathInfo& info, const ViewMapping& v) {
  // The info dates from before the move, so its last segment is where the sub-path used to end.
  // With 12 segments and a sub-path at 3 to 6 the shift is 6, and a selected segment 4 becomes 10.
  const int32_t shift = doc.object.path.count - info.last;
  doc.selection.segment += shift;
  doc.selection.dragged = {doc.selection.segment, doc.selection.point};
  const Point p = SelectedPoint(doc);
  // HitTestPoints works in device pixels, as with a mouse press, so the page point goes through
  // the view matrix first.
  HitTestPoints(doc, v, v.a * p.x + v.c * p.y + v.tx, v.b * p.x + v.d * p.y + v.ty);
  ComputeHandles(doc);
}

// Handles again; a selection the operation left beyond the path's end goes to the end.
void KeepSelection(DocumentState& doc) {
  if (doc.selection.segment > doc.object.path.count)
    SelectPathEnd(doc);
  else
    ComputeHandles(doc);
}

bool DeleteSegment(DocumentState& doc, const SubPathInfo& info, int32_t anchor) {
  // Read before the deletion, while the number still refers to the old path.
  const int32_t selected = doc.selection.segment;
  switch (DeleteSubPathSegment(doc.object.path, info, anchor)) {
    case SegmentDeletion::kRefused: return false;
    case SegmentDeletion::kSubPath:
      // An emptied path has no segment to select, so the selection is left alone and the caller
      // removes the object.
      if (doc.object.path.count > 0) ResetSelection(doc);
      return true;
    case SegmentDeletion::kLast: SelectPathEnd(doc); return true;
    case SegmentDeletion::kFirst: SelectSegment(doc, info.first); return true;
    case SegmentDeletion::kInner: SelectSegment(doc, selected - 1); return true;
  }
  return false;
}

// The Arrow flips the whole path and the sub-path tool just the selected sub-path; with another
// tool the path is untouched.
bool Flip(DocumentState& doc, const SubPathInfo& info, int tool, bool horizontal) {
  if (tool != kArrowTool && tool != kSubPathTool) return false;
  PathBlock& path = doc.object.path;
  return FlipPath(path, tool == kArrowTool ? WholePath(path) : SubPathScope(info), horizontal);
}

// Combine Beziers and Reduce Path need the anchor and the next segment of its sub-path
// to be curves.
bool CurvePairAtAnchor(const PathBlock& path, const SubPathInfo& info, int32_t anchor) {
  // The range tests come first so that anchor + 1 is never read beyond the sub-path. For move,
  // curve, curve, close at 1 to 4, anchor 2 passes and anchor 3 fails, because segment 4 is not a
  // curve.
  return info.count > 2 && anchor >= 2 && anchor + 1 <= info.last && path.segment(anchor).kind == kCurveTo &&
         path.segment(anchor + 1).kind == kCurveTo;
}

bool EditsFramedPaths(C command) {
  return command == C::kFlipHorizontal || command == C::kFlipVertical || command == C::kSquareToPath;
}

bool Run(DocumentState& doc, C command, const PathEditContext& context) {
  PathBlock& path = doc.object.path;
  const SubPathInfo info = ComputeSubPathInfo(doc, doc.selection.segment);
  const int32_t anchor = doc.selection.shown;
  if (path.kind != kPlainPath && !EditsFramedPaths(command)) return false;
  // The operation runs while the argument is evaluated, so the path has already changed when the
  // new selection is made. Use this one when the resulting segment is known, and keep when the old
  // number may stay.
  const auto select = [&](bool done, int32_t segment) {
    if (done) SelectSegment(doc, segment);
    return done;
  };
  const auto keep = [&](bool done) {
    if (done) KeepSelection(doc);
    return done;
  };
  switch (command) {
    case C::kCloseSubPath: return select(CloseSubPath(path, info), anchor);
    case C::kOpenSubPath:
      if (!OpenSubPath(path, info)) return false;
      SelectPathEnd(doc);
      return true;
    case C::kWeldSubPath: return keep(WeldSubPath(path, info));
    case C::kDeleteSubPathSegment: return DeleteSegment(doc, info, anchor);
    case C::kMoveSubPathToTop:
      if (!MoveSubPathToTop(path, info)) return false;
      FollowMovedSubPath(doc, info, context.view);
      return true;
    case C::kLineToBezier: return select(LineToBezier(path, anchor), anchor);
    case C::kBezierToLine: return select(BezierToLine(path, anchor), anchor - 1);
    case C::kSplitLine: return keep(SplitLine(path, anchor));
    case C::kSplitBezier: return keep(SplitBezier(path, anchor));
    case C::kCombineBeziers: return select(CombineBeziers(path, info, anchor), anchor);
    case C::kFlipHorizontal: return select(Flip(doc, info, context.tool, true), anchor);
    case C::kFlipVertical: return select(Flip(doc, info, context.tool, false), anchor);
    // The tool test stands first, so with another tool ReverseSubPath is not called at all.
    case C::kReversePath: return keep(context.tool == kSubPathTool && ReverseSubPath(path, info));
    case C::kSquareToPath: return keep(SquareToPath(path));
    // The curve pair at the anchor only admits the command: ReducePath is given the whole path,
    // and a result of 0 counts as a refusal.
    case C::kReducePath: return keep(CurvePairAtAnchor(path, info, anchor) && ReducePath(path) > 0);
  }
  // Reached by a number that is no listed command, such as 85.
  return false;
}

}  // namespace

bool RunPathCommand(DocumentState& doc, PathCommand command, const PathEditContext& context) {
  return HasSelection(doc) && Run(doc, command, context);
}

bool DeleteSelectedSubPath(DocumentState& doc) {
  if (ObjectCount(doc) == 0 || doc.current == 0) return false;
  PathBlock& path = doc.object.path;
  // Both cases empty the path without calling DeleteSubPath, so no sub-path info is needed.
  if (!HasSelection(doc) || path.kind != kPlainPath) {
    path.count = 0;
    path.kind = kEmptyPath;
    return true;
  }
  if (!DeleteSubPath(path, ComputeSubPathInfo(doc, doc.selection.segment))) return false;
  if (path.count > 0) ResetSelection(doc);
  return true;
}

bool DuplicateSelectedSubPath(DocumentState& doc) {
  if (!HasSelection(doc) || doc.object.path.kind != kPlainPath) return false;
  if (!DuplicateSubPath(doc.object.path, ComputeSubPathInfo(doc, doc.selection.segment))) return false;
  SelectPathEnd(doc);
  return true;
}

}  // namespace editor
