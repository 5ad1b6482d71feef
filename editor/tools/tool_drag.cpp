/*
 * Carries the parts the mouse tools share: routing messages, converting pixels to page points,
 * showing a drag's outline and storing its result. A press notes its position and keys, prepares
 * the pending path and begins the drag; moves replace the pending path, and the release ends the
 * drag before the result is stored. The outline is drawn by inverting pixels, so drawing it a
 * second time erases it. The shown flag records which state the screen is in and must change with
 * every such drawing outside a repaint.
 */
#include "tools/tool_drag.h"

#include <cmath>

#include "document/undo.h"
#include "plat/gdi.h"
#include "render/handlers.h"
#include "render/marks.h"
#include "render/page_render.h"

namespace editor {

namespace {

using namespace plat;

RenderTarget TargetOf(const ToolContext& ctx, HDC dc) { return RenderTarget{ctx.engine, dc}; }

MarkSetup MarksOf(const ToolContext& ctx) { return MarkSetup{ctx.view, ctx.flatness}; }

// R2_NOT inverts what is on the canvas. A second call restores it only if the pending path and the
// view are the same as in the first.
void InvertPendingOn(const ToolContext& ctx, HDC dc) {
  DrawPathMarks(TargetOf(ctx, dc), ctx.tools.pending, MarksOf(ctx), R2_NOT);
}

void InvertHandlesOn(const ToolContext& ctx, HDC dc, const Selection& sel) {
  // A count of zero or less leaves here, before the cast to size_t could make a negative one huge.
  if (ctx.doc.current == 0 || sel.handleCount <= 0) return;
  DrawHandleMarks(TargetOf(ctx, dc), MarksOf(ctx),
                  std::span<const Point>(sel.handles.data(), static_cast<size_t>(std::min(sel.handleCount, 4))));
}

template <typename Draw>
void OnCanvas(const ToolContext& ctx, Draw draw) {
  const HDC dc = GetDC(ctx.canvas);
  draw(dc);
  ReleaseDC(ctx.canvas, dc);
}

void ConfineCursor(const ToolContext& ctx) {
  RECT r;
  GetWindowRect(ctx.canvas, &r);
  // GetWindowRect and ClipCursor both use screen coordinates, so the rectangle needs no
  // conversion.
  r = RECT{r.left + kCursorClipInset, r.top + kCursorClipInset, r.right - kCursorClipInset, r.bottom - kCursorClipInset};
  ClipCursor(&r);
}

// Rounds to a whole number first, then takes the nearer grid line, the upper one on a tie. With a
// step of 10, 14 gives 10, 15 gives 20, and 14.6 also gives 20 because it rounds to 15. A step of
// 0 means no grid and would otherwise divide by zero.
double SnapAxis(double v, int32_t step) {
  if (step == 0) return v;
  const double rounded = std::round(v);
  const double below = std::floor(rounded / step) * step;
  const double above = below + step;
  return rounded - below < above - rounded ? below : above;
}

}  // namespace

Point SnapToGrid(Point p, int32_t stepX, int32_t stepY, double pageHeight) {
  // Vertical grid lines are counted from the top of the page, while y grows upwards. On a page 792
  // high with a step of 10, y 785 lies 7 below the top, snaps to 10 and becomes 782.
  return Point{SnapAxis(p.x, stepX), stepY == 0 ? p.y : pageHeight - SnapAxis(pageHeight - p.y, stepY)};
}

Point PixelToPage(const ToolContext& ctx, double x, double y) {
  Point p;
  VX_ITRANSFORM(ctx.engine, x, y, &p.x, &p.y, &ctx.view);
  // The displayed size takes the orientation into account, so the grid starts from the top edge as
  // the page is shown.
  const PageSize page = DisplayedPageSize(ctx.doc.page.orientation, ctx.doc.page.sizeX, ctx.doc.page.sizeY);
  return SnapToGrid(p, ctx.tools.constrain.horizontal, ctx.tools.constrain.vertical, page.height);
}

// Converts a distance, so the view's offset is left out and nothing snaps to the grid.
Point PixelInPage(const ToolContext& ctx, double pixels) {
  Point v;
  VX_IDTRANSFORM(ctx.engine, pixels, 0, &v.x, &v.y, &ctx.view);
  return v;
}

bool ClickTimePassed(const ToolContext& ctx) {
  // In milliseconds, and strictly more: with a clickTime of 200, a release after exactly 200 is
  // still a click.
  return static_cast<double>(GetTickCount()) - ctx.tools.pressTime > ctx.tools.clickTime;
}

bool ImportFrame(const ObjectRecord& object) {
  constexpr uint16_t kImportGraphicEffect = 5;
  return object.path.kind == kSquarePath && object.effectType == kImportGraphicEffect;
}

WPARAM PressKeys(const ToolContext& ctx, WPARAM keys) {
  // Without objects there is nothing to append to or transform, so Ctrl and Shift are dropped and
  // a first shape becomes a new object.
  if (ObjectCount(ctx.doc) == 0) return 0;
  return keys & (MK_CONTROL | MK_SHIFT);
}

// GetKeyState is negative while the key is down. X wins when both are held.
int SkewKeyDown() {
  if (GetKeyState('X') < 0) return 'X';
  if (GetKeyState('Y') < 0) return 'Y';
  return 0;
}

void NotePress(ToolContext& ctx, int x, int y, WPARAM keys) {
  ToolState& t = ctx.tools;
  t.pressFlags = PressKeys(ctx, keys);
  t.pressDevice = Point{static_cast<double>(x), static_cast<double>(y)};
  t.pressPage = PixelToPage(ctx, x, y);
  t.pressTime = static_cast<double>(GetTickCount());
}

void BeginDrag(ToolContext& ctx, DragAction action, HCURSOR cursor) {
  ToolState& t = ctx.tools;
  t.tracking = true;
  // The drag keeps the tool it began with, even if the current tool changes before the release.
  t.tool = ctx.tool;
  t.action = action;
  // Cleared before TogglePending, which draws the outline and sets the flag. The caller must have
  // filled pending by now.
  t.shown = false;
  SetCapture(ctx.canvas);
  SetCursor(cursor);
  ConfineCursor(ctx);
  TogglePending(ctx);
}

void EndDrag(ToolContext& ctx) {
  ToolState& t = ctx.tools;
  // Erasing needs the pending path exactly as it was last drawn, so this comes before anything
  // else changes.
  if (t.shown) TogglePending(ctx);
  t.tracking = false;
  t.action = DragAction::kNone;
  // Another window may have taken the capture meanwhile, and it is not ours to release then.
  // Tracking is already off, so a cancel arriving from the capture change returns at once.
  if (GetCapture() == ctx.canvas) ReleaseCapture();
  ClipCursor(nullptr);
  SetCursor(ctx.toolCursor);
}

void TogglePending(ToolContext& ctx) {
  OnCanvas(ctx, [&](HDC dc) { InvertPendingOn(ctx, dc); });
  ctx.tools.shown = !ctx.tools.shown;
}

// The old outline must be inverted away before pending is overwritten, or its pixels would stay on
// the canvas.
void ReplacePending(ToolContext& ctx, const PathBlock& path) {
  OnCanvas(ctx, [&](HDC dc) {
    if (ctx.tools.shown) InvertPendingOn(ctx, dc);
    ctx.tools.pending = path;
    InvertPendingOn(ctx, dc);
  });
  ctx.tools.shown = true;
}

// The selection is a parameter because PickPress erases the old handles after the document's
// selection has already moved on.
void ToggleHandles(ToolContext& ctx, const Selection& selection) {
  OnCanvas(ctx, [&](HDC dc) { InvertHandlesOn(ctx, dc, selection); });
}

void ToggleHandles(ToolContext& ctx) { ToggleHandles(ctx, ctx.doc.selection); }

// Collects into a copy and hands it back only when all of it fits; on false the caller's path is
// as it was.
bool AppendEnginePath(int16_t engine, PathBlock& path) {
  struct Copy {
    PathBlock path;
    bool full = false;
  } copy{path, false};
  VX_PLOTPATH(
      engine,
      [](int16_t, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
         int16_t kind, void* data) {
        Copy& c = *static_cast<Copy*>(data);
        // Once the copy is full, the remaining segments are passed over.
        if (c.full || kind < kMoveTo || kind > kClosePath) return;
        if (kind == kLineTo && x1 == x0 && y1 == y0) return;  // the join of an arc to its own start
        if (c.path.count >= kMaxSegments) {
          c.full = true;
          return;
        }
        ++c.path.count;
        PathSegment& s = c.path.segment(c.path.count);
        s = kind == kClosePath ? MakeSegment(kClosePath) : MakeSegment(static_cast<uint16_t>(kind), {x1, y1}, {x2, y2}, {x3, y3});
        // Only a curve uses the second and third points; the others hold zeros, not whatever the
        // engine passed.
        if (kind != kCurveTo) s.p2 = s.p3 = Point{};
      },
      &copy);
  if (copy.full) return false;
  path = copy.path;
  return true;
}

bool ReplaceCurrentPath(ToolContext& ctx, const PathBlock& path) {
  DocumentState& doc = ctx.doc;
  // RecordUndo may change the undo record and the lasso state, so both are copied first, to be put
  // back if the store fails.
  const UndoRecord undo = doc.undo;
  const LassoMove lasso = doc.lasso;
  const PathBlock before = doc.object.path;
  // Recorded while the object still has its old path, which is what an undo must bring back.
  RecordUndo(doc);
  doc.object.path = path;
  // A path without a frame cannot stay a Square, so it is stored as plain.
  if (!path.hasFrame()) doc.object.path.kind = kPlainPath;
  if (StoreObject(doc, doc.current)) return true;
  doc.object.path = before;
  doc.undo = undo;
  doc.lasso = lasso;
  return false;
}

ObjectRecord NewObjectWithDefaults(const PathBlock& path, const ColorSettings& colors, std::string_view fontName) {
  ObjectRecord object;
  object.strokeType = 1;
  SetStrokeDefaults(1, object.stroke, colors);
  SetEffectHeaderDefaults(object.effect, fontName);
  object.path = path;
  return object;
}

// ---- Dispatch -------------------------------------------------------------------

void ToolMouse(ToolContext& ctx, UINT message, int x, int y, WPARAM keys) {
  ToolState& t = ctx.tools;
  // A second press during a drag would overwrite the noted press and the pending path.
  if (message == WM_LBUTTONDOWN && t.tracking) return;
  if (message != WM_LBUTTONDOWN && !t.tracking) {
    if (message == WM_MOUSEMOVE) SetCursor(ctx.toolCursor);
    return;
  }
  // A press goes to the current tool, and the messages after it to the tool that began the drag.
  const int tool = message == WM_LBUTTONDOWN ? ctx.tool : t.tool;
  switch (tool) {
    case kArrowTool:
    case kSubPathTool:
      if (message == WM_LBUTTONDOWN) PickPress(ctx, x, y, keys);
      else if (message == WM_MOUSEMOVE) PickMove(ctx, x, y);
      else PickRelease(ctx, x, y);
      break;
    case kLassoTool:
      if (message == WM_LBUTTONDOWN) LassoPress(ctx, x, y, keys);
      else if (message == WM_MOUSEMOVE) LassoMoveTo(ctx, x, y);
      else LassoRelease(ctx, x, y);
      break;
    case kCharPathTool:
      if (message == WM_LBUTTONDOWN) CharPathClick(ctx, x, y);
      break;
    // Tools without a shape come here too; ShapePress returns for them before a drag begins.
    default:
      if (message == WM_LBUTTONDOWN) ShapePress(ctx, x, y, keys);
      else if (message == WM_MOUSEMOVE) ShapeMove(ctx, x, y);
      else ShapeRelease(ctx, x, y);
      break;
  }
}

void CancelToolDrag(ToolContext& ctx) {
  if (!ctx.tools.tracking) return;
  EndDrag(ctx);
  // EndDrag takes away only the outline; the handles erased by PickPress or ShapePress are drawn
  // back here.
  ToggleHandles(ctx);
}

void RepaintToolDrag(ToolContext& ctx, HDC dc) {
  if (!ctx.tools.tracking) return;
  InvertHandlesOn(ctx, dc, ctx.doc.selection);
  // Draws on the paint's own device context and leaves the shown flag alone: the outline still
  // counts as shown, and TogglePending would flip that.
  if (ctx.tools.shown) InvertPendingOn(ctx, dc);
}

}  // namespace editor
