// The Modify menu's path commands on the current object: the operation on its path,
// then the selection each command leaves. Undo, storing and the window updates are the
// caller's.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "document/selection.h"
#include "tools/tools.h"

namespace editor {

// Numbered as the menu's commands.
enum class PathCommand : uint16_t {
  kCloseSubPath = 72,
  kOpenSubPath = 73,
  kWeldSubPath = 74,
  kDeleteSubPathSegment = 75,
  kMoveSubPathToTop = 76,
  kLineToBezier = 77,
  kBezierToLine = 78,
  kSplitLine = 79,
  kSplitBezier = 80,
  kCombineBeziers = 81,
  kFlipHorizontal = 82,
  kFlipVertical = 83,
  kReversePath = 84,
  kSquareToPath = 86,
  kReducePath = 87,
};

struct PathEditContext {
  int tool = kArrowTool;
  ViewMapping view;  // where Move SubPath To Top finds the selected point again
};

// Runs the command on the current object's path around the selection; false, with
// nothing changed, when the document, the selection or the command's preconditions
// refuse it. A Delete SubPath Segment that removes the last sub-path leaves the path
// empty: the caller deletes the object.
bool RunPathCommand(DocumentState& doc, PathCommand command, const PathEditContext& context);

// The sub-path variants of Delete and Duplicate (the SubPathTool current). Delete takes
// the selected sub-path, or the whole path when nothing is selected or the path is a
// Square; it may leave the path empty, as above. Duplicate appends a copy of the
// sub-path and selects the path's end.
bool DeleteSelectedSubPath(DocumentState& doc);
bool DuplicateSelectedSubPath(DocumentState& doc);

}  // namespace editor
