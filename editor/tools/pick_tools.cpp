// The Arrow and the sub-path tool: a press picks a point, the drag moves, rotates,
// skews or scales the whole path (Arrow) or the picked sub-path, moves the point alone,
// or lays a Square out again from its frame.
#include <algorithm>
#include <cmath>

#include "document/selection.h"
#include "document/undo.h"
#include "render/path_transforms.h"
#include "tools/tool_drag.h"

namespace editor {

namespace {

using namespace plat;

// In degrees. A skew of 90 would have an infinite tangent, so the angle stops short of it.
constexpr double kSkewLimit = 89;

bool Has(WPARAM flags, WPARAM key) { return (flags & key) != 0; }

// Both keys are tested together first, or Ctrl+Shift would be taken for Shift alone. A Square has
// no single-point move: Ctrl moves it whole, as no key does, because its shape comes from its
// frame.
DragAction ChooseAction(WPARAM flags, bool square) {
  const bool ctrl = Has(flags, MK_CONTROL), shift = Has(flags, MK_SHIFT);
  if (ctrl && shift) return square ? DragAction::kScaleSquare : DragAction::kScale;
  if (shift) return square ? DragAction::kRotateSquare : DragAction::kRotate;
  if (ctrl) return square ? DragAction::kMoveSquare : DragAction::kMovePoint;
  return square ? DragAction::kMoveSquare : DragAction::kMoveScope;
}

bool IsSquare(const PathBlock& path) { return path.kind == kSquarePath && path.hasFrame(); }

// Returns a reference, so kMovePoint can write the new position straight into the path.
Point& PointOf(PathBlock& path, DraggedPoint p) {
  PathSegment& s = path.segment(p.segment);
  return p.point == 3 ? s.p3 : p.point == 2 ? s.p2 : s.p1;
}

// The direction of v in degrees, in -180..180.
double AngleOf(Point v) {
  // The engine's angle runs from 0 to 360, so 270 becomes -90. Callers drop the zero vector
  // beforehand, as it has no direction.
  double a = 0;
  VX_ATAN(v.y, v.x, &a);
  return a > 180 ? a - 360 : a;
}

// Half the mouse angle: 60 gives a skew of 30, while 180 gives 90 and is held to 89.
double SkewOf(double angle) { return std::clamp(angle / 2, -kSkewLimit, kSkewLimit); }

// Needs s of at least 2. A close stores no end of its own; it ends where its sub-path began, so
// the loop walks back to the move. With a close at segment 4 and the move at 1, the end before
// segment 5 is segment 1's point.
Point EndBefore(const PathBlock& path, int s) {
  const PathSegment& before = path.segment(s - 1);
  if (before.kind == kCurveTo) return before.p3;
  if (before.kind != kClosePath) return before.p1;
  int k = s - 1;
  while (k > 1 && path.segment(k).kind != kMoveTo) --k;
  return path.segment(k).p1;
}

// The scale's reference: the end of the segment before the picked one (for the first
// segment, the point of segment 2).
Point ScaleReference(const PathBlock& path, DraggedPoint picked) {
  if (picked.segment > 1) return EndBefore(path, picked.segment);
  // In a path of one segment the reference is the picked point itself, which ScaleFactor turns
  // into a factor of 1.
  return path.count >= 2 ? path.segment(2).p1 : path.segment(1).p1;
}

double Length(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A ratio of distances, so it is never negative and cannot mirror the path. With the reference at
// (0, 0), the picked point at (10, 0) and the mouse at (25, 0), the factor is 2.5.
double ScaleFactor(const ToolState& t, Point mouse) {
  const Point r = ScaleReference(t.scratch, t.picked);
  const double toMouse = Length(r, mouse), toPicked = Length(r, t.pickedPoint);
  // A zero distance to the mouse would collapse the path to a point, and a zero distance to the
  // picked point would divide by zero.
  if (toMouse == 0 || toPicked == 0) return 1;
  return toMouse / toPicked;
}

// Runs change on the scope with the picked point at the origin.
template <typename Change>
void AboutPicked(PathBlock& path, const ToolState& t, Change change) {
  TranslatePath(path, -t.pickedPoint.x, -t.pickedPoint.y, t.scope);
  change(path);
  TranslatePath(path, t.pickedPoint.x, t.pickedPoint.y, t.scope);
}

// The angle is the mouse's direction from the picked point, not its change since the press: a
// mouse straight above the point turns the path by 90 degrees. X or Y held at the press makes it a
// skew.
void Rotate(PathBlock& path, const ToolState& t, Point mouse) {
  const Point v{mouse.x - t.pickedPoint.x, mouse.y - t.pickedPoint.y};
  if (v.x == 0 && v.y == 0) return;
  const double a = AngleOf(v);
  AboutPicked(path, t, [&](PathBlock& p) {
    if (t.skewKey == 'X') SkewPathX(p, SkewOf(a), t.scope);
    else if (t.skewKey == 'Y') SkewPathY(p, SkewOf(a), t.scope);
    else RotatePath(p, a, t.scope);
  });
}

void Scale(PathBlock& path, const ToolState& t, Point mouse) {
  const double f = ScaleFactor(t, mouse);
  if (f == 1) return;
  AboutPicked(path, t, [&](PathBlock& p) {
    // X held at the press scales x alone and Y scales y alone; the other axis keeps 1.
    ScalePath(p, t.skewKey == 'Y' ? 1 : f, t.skewKey == 'X' ? 1 : f, t.scope);
  });
}

void LayOutSquare(const ToolContext& ctx, PathBlock& path, Point origin, double sx, double sy, double skewX,
                  double skewY, double rotation) {
  ApplyBoxFrame(ctx.engine, path, origin.x, origin.y, sx, sy, skewX, skewY, rotation);
}

// The mouse's direction is taken from the press point, and it replaces the frame's angle instead
// of adding to it: a Square at 30 degrees dragged to 90 ends at 90.
void RotateSquare(const ToolContext& ctx, PathBlock& path, Point mouse) {
  const ToolState& t = ctx.tools;
  const BoxFrame f = t.scratch.frame;
  const Point v{mouse.x - t.pressPage.x, mouse.y - t.pressPage.y};
  if (v.x == 0 && v.y == 0) return;
  const double a = AngleOf(v);
  double skewX = f.skewX, skewY = f.skewY, rotation = f.rotation;
  if (t.skewKey == 'X') skewX = SkewOf(a);
  else if (t.skewKey == 'Y') skewY = SkewOf(a);
  else rotation = a;
  LayOutSquare(ctx, path, f.origin, 1, 1, skewX, skewY, rotation);
}

void ScaleSquare(const ToolContext& ctx, PathBlock& path, Point mouse) {
  const ToolState& t = ctx.tools;
  const BoxFrame f = t.scratch.frame;
  const double k = ScaleFactor(t, mouse);
  if (k == 1) return;
  LayOutSquare(ctx, path, f.origin, t.skewKey == 'Y' ? 1 : k, t.skewKey == 'X' ? 1 : k, f.skewX, f.skewY, f.rotation);
}

// The path the drag makes with the mouse at page point m.
PathBlock DraggedPath(const ToolContext& ctx, Point m) {
  const ToolState& t = ctx.tools;
  // Each call starts again from the path saved at the press, so successive mouse moves do not add
  // up.
  PathBlock path = t.scratch;
  // Moves wait until the click time has passed, so a quick click selects a point without nudging
  // it. Rotating and scaling do not wait.
  const bool late = ClickTimePassed(ctx);
  switch (t.action) {
    case DragAction::kMoveScope:
      if (late) TranslatePath(path, m.x - t.pickedPoint.x, m.y - t.pickedPoint.y, t.scope);
      break;
    case DragAction::kMovePoint:
      if (late) PointOf(path, t.picked) = m;
      break;
    case DragAction::kRotate: Rotate(path, t, m); break;
    case DragAction::kScale: Scale(path, t, m); break;
    case DragAction::kMoveSquare: {
      // The frame's origin travels as far as the mouse has since the press. With the origin at
      // (100, 100), a press at (120, 110) and the mouse at (150, 100), it goes to (130, 90).
      const BoxFrame& f = t.scratch.frame;
      if (late)
        LayOutSquare(ctx, path, {f.origin.x + m.x - t.pressPage.x, f.origin.y + m.y - t.pressPage.y}, 1, 1, f.skewX,
                     f.skewY, f.rotation);
      break;
    }
    case DragAction::kRotateSquare: RotateSquare(ctx, path, m); break;
    case DragAction::kScaleSquare: ScaleSquare(ctx, path, m); break;
    default: break;
  }
  return path;
}

}  // namespace

void PickPress(ToolContext& ctx, int x, int y, WPARAM keys) {
  DocumentState& doc = ctx.doc;
  if (ObjectCount(doc) == 0) return;
  // HitTestPoints changes the selection, and the old handles can only be erased by inverting them
  // where they were drawn.
  const Selection before = doc.selection;
  if (!HitTestPoints(doc, ctx.mapping, x, y)) return;
  ToggleHandles(ctx, before);
  ComputeHandles(doc);
  ToolState& t = ctx.tools;
  NotePress(ctx, x, y, keys);
  t.skewKey = SkewKeyDown();
  // An imported graphic's frame gets its new handles but no drag, so tracking stays off and the
  // release is ignored.
  if (ImportFrame(doc.object)) {
    ToggleHandles(ctx);
    ctx.host->updateMenus(ctx.hostData);
    return;
  }
  t.picked = doc.selection.dragged;
  // The scratch copy stays fixed during the drag, while pending follows what is on screen. Both
  // must be set before BeginDrag, which draws pending.
  t.pending = t.scratch = doc.object.path;
  t.pickedPoint = PointOf(t.scratch, t.picked);
  t.scope = ctx.tool == kSubPathTool ? SubPathScope(ComputeSubPathInfo(doc, t.picked.segment)) : WholePath(doc.object.path);
  const HCURSOR cursor = ctx.tool == kSubPathTool ? ctx.toolCursor : LoadCursor(HINSTANCE{}, IDC_CROSS);
  BeginDrag(ctx, ChooseAction(t.pressFlags, IsSquare(doc.object.path)), cursor);
}

void PickMove(ToolContext& ctx, int x, int y) { ReplacePending(ctx, DraggedPath(ctx, PixelToPage(ctx, x, y))); }

void PickRelease(ToolContext& ctx, int x, int y) {
  // Must come before EndDrag, which clears the action: after that DraggedPath would return the
  // path unchanged.
  const PathBlock path = DraggedPath(ctx, PixelToPage(ctx, x, y));
  EndDrag(ctx);
  DocumentState& doc = ctx.doc;
  // An unchanged path is not stored, so a plain click leaves no undo record. Here and after a
  // failed store the new handles are drawn, since the press erased the old ones.
  if (SamePath(path, doc.object.path) || !ReplaceCurrentPath(ctx, path)) {
    ToggleHandles(ctx);
    ctx.host->updateMenus(ctx.hostData);
    return;
  }
  doc.modified = true;
  ComputeHandles(doc);
  ctx.host->repaint(ctx.hostData);
  ctx.host->updateMenus(ctx.hostData);
}

}  // namespace editor
