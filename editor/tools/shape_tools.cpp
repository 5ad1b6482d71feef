// Line, Bezier Curve, Square, RoundBox and Circle: one shape by a drag, a new object
// or, with Ctrl, appended to the current path. The Lasso draws its rectangle here too.
#include <algorithm>
#include <cmath>

#include "document/selection.h"
#include "document/undo.h"
#include "tools/tool_drag.h"

namespace editor {

namespace {

using namespace plat;

constexpr double kInitialSize = 4;  // points: the Square and RoundBox a press makes
constexpr double kWidening = 4;     // device pixels: a clicked line's length

using ShapeBuilder = void (*)(const ToolContext& ctx, PathBlock& path, int first, Point a, Point b);

struct ShapeRow {
  int tool;
  bool closed;
  int segments;  // at most, for the Ctrl press's room check
  bool fromStart;  // a click keeps the shape the press made
  ShapeBuilder build;
};

void Append(PathBlock& path, const PathSegment& s) {
  ++path.count;
  path.segment(path.count) = s;
}

bool EndsOpen(const PathBlock& path) { return path.count > 0 && path.segment(path.count).kind != kClosePath; }

Point EndOfSegment(const PathSegment& s) { return s.kind == kCurveTo ? s.p3 : s.p1; }

// A line continues an open sub-path of the path it is appended to.
bool Continues(const PathBlock& path, int first) {
  return first > 1 && path.segment(first - 1).kind != kClosePath;
}

Point LineStart(const PathBlock& path, int first, Point press) {
  return Continues(path, first) ? EndOfSegment(path.segment(first - 1)) : press;
}

void BuildLine(const ToolContext&, PathBlock& path, int first, Point a, Point b) {
  const bool continues = Continues(path, first);
  path.count = static_cast<uint16_t>(first - 1);
  if (!continues) Append(path, MakeSegment(kMoveTo, a));
  Append(path, MakeSegment(kLineTo, b));
}

void BuildRectangle(const ToolContext&, PathBlock& path, int first, Point a, Point b) { SetRectangle(path, first, a, b); }

// Builds the shape on the engine's path in page points and copies it in; the shape is
// left out when it does not fit whole.
template <typename Draw>
void BuildThroughEngine(const ToolContext& ctx, PathBlock& path, int first, Draw draw) {
  path.count = static_cast<uint16_t>(first - 1);
  VX_GSAVE(ctx.engine);
  Matrix identity;
  VX_IDENTMATRIX(&identity);
  VX_SETMATRIX(ctx.engine, &identity);
  VX_NEWPATH(ctx.engine);
  draw(ctx.engine);
  AppendEnginePath(ctx.engine, path);
  VX_NEWPATH(ctx.engine);
  VX_GRESTORE(ctx.engine);
}

void BuildRoundBox(const ToolContext& ctx, PathBlock& path, int first, Point a, Point b) {
  const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const double bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
  const double r = std::min(right - left, top - bottom) / 4;
  BuildThroughEngine(ctx, path, first, [&](int16_t e) {
    double t[4];
    VX_MOVETO(e, left, bottom + r);
    VX_ARCTO(e, left, top, right, top, r, &t[0], &t[1], &t[2], &t[3]);
    VX_ARCTO(e, right, top, right, bottom, r, &t[0], &t[1], &t[2], &t[3]);
    VX_ARCTO(e, right, bottom, left, bottom, r, &t[0], &t[1], &t[2], &t[3]);
    VX_ARCTO(e, left, bottom, left, top, r, &t[0], &t[1], &t[2], &t[3]);
    VX_CLOSEPATH(e);
  });
}

double AtLeastOne(double v) { return v == 0 ? 1 : v; }

void BuildCircle(const ToolContext& ctx, PathBlock& path, int first, Point a, Point b) {
  const double r = std::max(AtLeastOne(std::fabs(b.x - a.x)), AtLeastOne(std::fabs(b.y - a.y)));
  BuildThroughEngine(ctx, path, first, [&](int16_t e) {
    VX_ARCN(e, a.x, a.y, r, 360, 0);
    VX_CLOSEPATH(e);
  });
}

constexpr ShapeRow kShapes[] = {
    {kLineTool, false, 2, false, BuildLine},
    {kBezierTool, false, 2, false, BuildLine},
    {kSquareTool, true, 5, true, BuildRectangle},
    {kRoundBoxTool, true, 10, true, BuildRoundBox},
    {kCircleTool, true, 6, true, BuildCircle},
    {kLassoTool, true, 5, true, BuildRectangle},
};

const ShapeRow* RowOf(int tool) {
  for (const ShapeRow& row : kShapes)
    if (row.tool == tool) return &row;
  return nullptr;
}

// The point a press's shape first reaches to.
Point InitialReach(const ShapeRow& row, Point press) {
  if (row.tool == kSquareTool || row.tool == kRoundBoxTool || row.tool == kLassoTool)
    return Point{press.x + kInitialSize, press.y + kInitialSize};
  return press;
}

// Ctrl appends to the current path unless it is an imported graphic's frame, the shape
// would not fit, or a closed shape would follow an open sub-path.
bool MayAppend(const ToolContext& ctx, const ShapeRow& row) {
  const ObjectRecord& current = ctx.doc.object;
  if (ImportFrame(current)) return false;
  if (current.path.count + row.segments > kMaxSegments) return false;
  return !(row.closed && EndsOpen(current.path));
}

bool WithinPixel(const ToolContext& ctx, Point page, int x, int y) {
  double dx = 0, dy = 0;
  VX_TRANSFORM(ctx.engine, page.x, page.y, &dx, &dy, &ctx.view);
  return std::fabs(x - dx) <= 1 && std::fabs(y - dy) <= 1;
}

// The line drawn from the press to (x, y); a click makes it 4 pixels long to the right.
void FinishLine(const ToolContext& ctx, PathBlock& path, int first, int x, int y) {
  const Point start = LineStart(path, first, ctx.tools.pressPage);
  Point end = PixelToPage(ctx, x, y);
  if (WithinPixel(ctx, start, x, y)) {
    const Point step = PixelInPage(ctx, kWidening);
    end = Point{start.x + step.x, start.y + step.y};
  }
  BuildLine(ctx, path, first, ctx.tools.pressPage, end);
}

void MakeCurve(PathSegment& s, Point start) {
  const Point end = s.p1;
  const Point d{end.x - start.x, end.y - start.y};
  s = MakeSegment(kCurveTo, {start.x + d.x / 3, start.y + d.y / 3}, {start.x + 2 * d.x / 3, start.y + 2 * d.y / 3}, end);
}

bool AddShapeObject(ToolContext& ctx, const PathBlock& path, int tool) {
  PathBlock stored = tool == kSquareTool ? FramedRectangle(path, 1, kSquarePath) : path;
  if (tool != kSquareTool) stored.kind = kPlainPath;
  if (!AddObject(ctx.doc, NewObjectWithDefaults(stored, ctx.colors, ctx.fontName))) return false;
  RecordAddedUndo(ctx.doc);
  return true;
}

void Finish(ToolContext& ctx) { ctx.host->finish(ctx.hostData); }

// Nothing was made: the handles the press erased come back.
void FinishUnchanged(ToolContext& ctx) {
  ToggleHandles(ctx);
  Finish(ctx);
}

void Commit(ToolContext& ctx, const ShapeRow& row, PathBlock path) {
  const int first = ctx.tools.shapeStart;
  if (path.count < first) return FinishUnchanged(ctx);  // the shape did not fit
  if (row.tool == kBezierTool) MakeCurve(path.segment(path.count), LineStart(path, first, ctx.tools.pressPage));
  const bool added = first == 1 ? AddShapeObject(ctx, path, row.tool) : ReplaceCurrentPath(ctx, path);
  if (!added) {
    MessageBeep(0);
    return FinishUnchanged(ctx);
  }
  SelectPathEnd(ctx.doc);
  ctx.doc.modified = true;
  Finish(ctx);
  ctx.host->repaint(ctx.hostData);
}

}  // namespace

void SetRectangle(PathBlock& path, int first, Point a, Point b) {
  path.count = static_cast<uint16_t>(first - 1);
  Append(path, MakeSegment(kMoveTo, a));
  Append(path, MakeSegment(kLineTo, {a.x, b.y}));
  Append(path, MakeSegment(kLineTo, b));
  Append(path, MakeSegment(kLineTo, {b.x, a.y}));
  Append(path, MakeSegment(kClosePath));
}

PathBlock FramedRectangle(const PathBlock& rectangle, int first, uint8_t kind) {
  const Point a = rectangle.segment(first).p1, c = rectangle.segment(first + 2).p1;
  const Point lowerLeft{std::min(a.x, c.x), std::min(a.y, c.y)};
  const Point upperRight{std::max(a.x, c.x), std::max(a.y, c.y)};
  PathBlock framed;
  SetRectangle(framed, 1, lowerLeft, upperRight);
  framed.kind = kind;
  framed.frame = BoxFrame{};
  framed.frame.origin = lowerLeft;
  framed.frame.width = upperRight.x - lowerLeft.x;
  framed.frame.height = upperRight.y - lowerLeft.y;
  return framed;
}

void ShapePress(ToolContext& ctx, int x, int y, WPARAM keys) {
  const ShapeRow* row = RowOf(ctx.tool);
  if (!row) return;
  NotePress(ctx, x, y, keys);
  ToolState& t = ctx.tools;
  const bool append = (t.pressFlags & MK_CONTROL) != 0 && ctx.tool != kLassoTool;
  if (append && !MayAppend(ctx, *row)) return;
  t.pending = append ? ctx.doc.object.path : PathBlock{};
  t.shapeStart = t.pending.count + 1;
  row->build(ctx, t.pending, t.shapeStart, t.pressPage, InitialReach(*row, t.pressPage));
  ToggleHandles(ctx);
  BeginDrag(ctx, DragAction::kShape, LoadCursor(HINSTANCE{}, IDC_CROSS));
}

void ShapeMove(ToolContext& ctx, int x, int y) {
  const ShapeRow* row = RowOf(ctx.tools.tool);
  if (!row) return;
  PathBlock path = ctx.tools.pending;
  row->build(ctx, path, ctx.tools.shapeStart, ctx.tools.pressPage, PixelToPage(ctx, x, y));
  ReplacePending(ctx, path);
}

void ShapeRelease(ToolContext& ctx, int x, int y) {
  const ShapeRow* row = RowOf(ctx.tools.tool);
  if (!row) return;
  ToolState& t = ctx.tools;
  PathBlock path = t.pending;
  if (!row->fromStart)
    FinishLine(ctx, path, t.shapeStart, x, y);
  else if (!WithinPixel(ctx, t.pressPage, x, y))
    row->build(ctx, path, t.shapeStart, t.pressPage, PixelToPage(ctx, x, y));
  EndDrag(ctx);
  if (row->tool == kLassoTool) {
    if (path.count == kBoxSegments) MakeLassoRegion(ctx, path);
    else ctx.host->repaint(ctx.hostData);
    return;
  }
  Commit(ctx, *row, path);
}

}  // namespace editor
