// The Lasso: a rectangle drawn becomes the lasso region, which lists the points of
// every object inside it; dragging the region by a corner moves them all together.
#include "document/lasso_list.h"
#include "document/selection.h"
#include "document/undo.h"
#include "framework/busy_cursor.h"
#include "render/path_transforms.h"
#include "resources/editor/strings.h"
#include "tools/tool_drag.h"

namespace editor {

namespace {

using namespace plat;

// Creates the lasso region and drags it with the points it lists. A press starts a shape drag when
// there is no region yet and a region drag otherwise; move and release then follow the action
// begun, not the document. During a region drag each position is worked out from the path kept in
// scratch plus the mouse's offset from the press, so moves do not add up. The release stores the
// region first and then shifts the listed points by the same distance.
PathBlock MovedRegion(const ToolContext& ctx, Point m) {
  const ToolState& t = ctx.tools;
  PathBlock path = t.scratch;
  if (!ClickTimePassed(ctx)) return path;
  const BoxFrame& f = path.frame;
  ApplyBoxFrame(ctx.engine, path, f.origin.x + m.x - t.pressPage.x, f.origin.y + m.y - t.pressPage.y, 1, 1, f.skewX,
                f.skewY, f.rotation);
  return path;
}

// Reads p1 of the first four segments, so the region must start with its four corners as a moveto
// and linetos.
PointBounds CornerBox(const PathBlock& region) {
  PointBounds box;
  for (int i = 1; i <= 4; ++i) IncludePoint(box, region.segment(i).p1);
  return box;
}

void RegionPress(ToolContext& ctx, int x, int y, WPARAM keys) {
  DocumentState& doc = ctx.doc;
  // Kept from before the hit test, so that ToggleHandles gets the selection as it stood at the
  // press.
  const Selection before = doc.selection;
  if (!HitTestLastObject(doc, ctx.mapping, x, y)) return;
  ToggleHandles(ctx, before);
  ComputeHandles(doc);
  NotePress(ctx, x, y, keys);
  ctx.tools.pending = ctx.tools.scratch = doc.object.path;
  BeginDrag(ctx, DragAction::kMoveRegion, ctx.toolCursor);
}

void RegionRelease(ToolContext& ctx, int x, int y) {
  const PathBlock moved = MovedRegion(ctx, PixelToPage(ctx, x, y));
  EndDrag(ctx);
  DocumentState& doc = ctx.doc;
  const PathBlock before = doc.object.path;
  // A click too short to count as a drag gives back the unchanged path and ends here, with no
  // points moved.
  if (SamePath(moved, before)) {
    ToggleHandles(ctx);
    return;
  }
  if (!ReplaceCurrentPath(ctx, moved)) {
    ToggleHandles(ctx);
    return;
  }
  // The points move by the region's own shift: an origin going from (100, 200) to (120, 190) gives
  // dx 20 and dy -10.
  const double dx = moved.frame.origin.x - before.frame.origin.x, dy = moved.frame.origin.y - before.frame.origin.y;
  {
    BusyCursor busy;
    MoveLassoedPoints(doc, dx, dy);
  }
  doc.lasso = LassoMove{true, dx, dy};
  doc.modified = true;
  ComputeHandles(doc);
  ctx.host->repaint(ctx.hostData);
  ctx.host->updateMenus(ctx.hostData);
}

}  // namespace

void MakeLassoRegion(ToolContext& ctx, const PathBlock& rectangle) {
  DocumentState& doc = ctx.doc;
  const PathBlock region = FramedRectangle(rectangle, 1, kLassoPath);
  if (!AddObject(doc, NewObjectWithDefaults(region, ctx.colors, ctx.fontName))) {
    ToggleHandles(ctx);
    return;
  }
  RecordAddedUndo(doc);
  // Selecting the new object makes doc.current the region's index, which WriteLassoList and
  // RemoveObject use below.
  SelectPathEnd(doc);
  doc.modified = true;
  bool listed = false;
  {
    BusyCursor busy;
    listed = WriteLassoList(doc, doc.current, CornerBox(region));
  }
  if (!listed) {
    RemoveObject(doc, doc.current);
    // The undo record made above describes an object that has just been removed, so it must go
    // too.
    ClearUndo(doc);
    ResetSelection(doc);
    ctx.host->repaint(ctx.hostData);
    ctx.host->announce(ctx.hostData, resources::kLassoListFailed);
  } else {
    ctx.host->repaint(ctx.hostData);
  }
  ctx.host->updateMenus(ctx.hostData);
  SetCursor(ctx.toolCursor);
}

void LassoPress(ToolContext& ctx, int x, int y, WPARAM keys) {
  if (HasLassoRegion(ctx.doc)) return RegionPress(ctx, x, y, keys);
  ShapePress(ctx, x, y, 0);
}

void LassoMoveTo(ToolContext& ctx, int x, int y) {
  if (ctx.tools.action == DragAction::kShape) return ShapeMove(ctx, x, y);
  ReplacePending(ctx, MovedRegion(ctx, PixelToPage(ctx, x, y)));
}

void LassoRelease(ToolContext& ctx, int x, int y) {
  if (ctx.tools.action == DragAction::kShape) return ShapeRelease(ctx, x, y);
  RegionRelease(ctx, x, y);
}

}  // namespace editor
