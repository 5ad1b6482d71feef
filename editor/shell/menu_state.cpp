/*
 * Decides from a MenuInput which commands are enabled and which items are checked, and writes the
 * result to a menu. ComputeMenuState starts with everything off and adds groups of ids, returning
 * early for states that allow little: first the lasso tool, then WYSIWYG or an empty document. The
 * result also serves to refuse commands, so a change here affects what can run and not just what
 * looks grey.
 */
#include "editor/shell/menu_state.h"

#include <initializer_list>

#include "resources/editor/menus.h"

namespace editor {

namespace {

using namespace plat;
namespace cmd = resources::cmd;

// Only these items are written to the menu; an id that the rules below decide must also be listed
// here, or its item keeps its old look. Ids must stay below kMenuIds.
constexpr UINT kManaged[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 25, 26, 27, 28, 29, 32,
                             40, 41, 42, 43, 44, 45, 46, 47, 48, 50, 52, 53, 54, 55, 56,
                             60, 61, 62, 63, 64, 65, 66, 67, 68, 71, 72, 73, 74, 75, 76, 77, 78, 79,
                             80, 81, 82, 83, 84, 85, 86, 87, 88, 90, 101, 102, 103, 104};

// Always available while no lasso selection is worked on.
constexpr UINT kGeneral[] = {10, 11, 16, 48, 49, 50, 55, 56, 90, 85, 40, 41, 42, 43, 44, 45, 46, 47,
                             52, 53, 54, 101, 102, 103, 104};

void Enable(MenuState& s, std::initializer_list<UINT> ids) {
  for (UINT id : ids) s.enabled.set(id);
}

template <size_t N>
void Enable(MenuState& s, const UINT (&ids)[N]) {
  for (UINT id : ids) s.enabled.set(id);
}

// Both ends are included, so the commands passed as a range need consecutive ids.
void EnableRange(MenuState& s, UINT first, UINT last) {
  for (UINT id = first; id <= last; ++id) s.enabled.set(id);
}

void Check(MenuState& s, const MenuInput& in) {
  s.checked.set(in.zoomItem);
  // Any other unit value leaves all three unit items unchecked.
  if (in.mappingUnits == 72) s.checked.set(cmd::kInches);
  if (in.mappingUnits == 28) s.checked.set(cmd::kCentimeters);
  if (in.mappingUnits == 12) s.checked.set(cmd::kPicas);
  s.checked.set(in.viewMode);
}

// The path editing items of a non-Square object.
void EnablePathEditing(MenuState& s, const MenuInput& in) {
  const bool subPathTool = in.tool == kToolSubPath;
  if (subPathTool) Enable(s, {cmd::kReversePath});
  // A closed sub-path can be opened only when it is the last one of the path.
  if (in.subPathClosed && in.subPathFinal)
    Enable(s, {cmd::kOpenSubPath});
  else if (in.subPathMayClose)
    Enable(s, {cmd::kCloseSubPath});
  if (in.subPathMayWeld) Enable(s, {cmd::kWeldSubPath});
  if (in.subPathFinal) Enable(s, {cmd::kDeleteSubPathSegment});
  if (in.subPathMayMoveToTop) Enable(s, {cmd::kMoveSubPathToTop});
  // The first segment can be neither converted nor split, and an anchor outside the path ends here
  // too.
  if (in.anchor < 2 || in.anchor > in.segmentCount) return;
  if (in.anchorKind == kSegmentLine) Enable(s, {cmd::kLineToBezier, cmd::kSplitLine});
  if (in.anchorKind != kSegmentCurve) return;
  Enable(s, {cmd::kBezierToLine, cmd::kSplitBezier});
  const int next = in.anchor + 1;
  // Both commands need a following curve in the same sub-path. With the last segment at 4, anchor
  // 3 qualifies if segment 4 is a curve; anchor 4 does not, since 5 lies past the end.
  if (next <= 255 && next <= in.subPathLast && in.successorKind == kSegmentCurve && in.subPathSegments > 2)
    Enable(s, {cmd::kReducePath, cmd::kCombineBeziers});
}

void EnableObjectEditing(MenuState& s, const MenuInput& in) {
  Enable(s, {cmd::kPathToShapeFile, cmd::kDelete, cmd::kApply, cmd::kToolLasso, cmd::kFlipVertical,
             cmd::kFlipHorizontal});
  const bool closedFinal = in.subPathClosed && in.subPathFinal;
  if (in.tool == kToolArrow || (in.tool == kToolSubPath && closedFinal)) Enable(s, {cmd::kDuplicate});
  // A square must be turned into a path before the path items become available.
  if (in.currentPathKind == kPathSquare)
    Enable(s, {cmd::kSquareToPath});
  else
    EnablePathEditing(s, in);
}

void EnableStacking(MenuState& s, const MenuInput& in) {
  if (in.objectCount <= 1) return;
  // Positions count from 1 at the bottom: of three objects, the first can only go up, the third
  // only down, and the second both ways.
  if (in.currentIndex > 1) Enable(s, {cmd::kToBottom, cmd::kBackward});
  if (in.currentIndex < in.objectCount) Enable(s, {cmd::kForward, cmd::kToTop});
}

}  // namespace

MenuState ComputeMenuState(const MenuInput& in) {
  MenuState s;
  Enable(s, {cmd::kExit});
  Check(s, in);
  const bool hasObjects = in.objectCount > 0;
  // While the lasso is active, only Exit, the tools, Apply and, once a lasso path is current, Undo
  // are available.
  if (in.tool == kToolLasso) {
    EnableRange(s, cmd::kToolArrow, cmd::kToolLasso);
    Enable(s, {cmd::kApply});
    if (in.currentPathKind == kPathLasso) Enable(s, {cmd::kUndo});
    return s;
  }
  Enable(s, kGeneral);
  const bool wysiwyg = in.viewMode == cmd::kWysiwyg;
  // The tool items follow the view mode: all grey in WYSIWYG.
  if (!wysiwyg) EnableRange(s, cmd::kToolArrow, cmd::kToolLasso - 1);
  if (!in.undoEmpty) Enable(s, {cmd::kUndo});
  if (hasObjects) {
    Enable(s, {cmd::kSaveAs, cmd::kExportPlexa, cmd::kBitmapToFile, cmd::kBitmapToClipboard, cmd::kPrint});
    if (in.modified) Enable(s, {cmd::kSave});
  }
  if (wysiwyg || !hasObjects) return s;
  EnableObjectEditing(s, in);
  EnableStacking(s, in);
  return s;
}

void ApplyMenuState(HMENU menu, const MenuState& state) {
  // Each item is written in both directions, so nothing enabled or checked by an earlier state
  // lingers.
  for (UINT id : kManaged) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (state.enabled.test(id) ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, id, MF_BYCOMMAND | (state.checked.test(id) ? MF_CHECKED : MF_UNCHECKED));
  }
}

}  // namespace editor
