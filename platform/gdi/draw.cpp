// Drawing primitives: lines, polylines, polygons, rectangles and pixels.
#include "gdi/draw.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/objects.h"
#include "gdi/raster/line.h"

namespace plat::gdi {

// Finds what a drawing call needs and fails if the DC is unknown or has no surface. `region` is
// assigned just when the DC has one, so callers pass a new Target.
bool OpenTarget(HDC handle, Target& target) {
  target.dc = FindDC(handle);
  if (!target.dc || !target.dc->surface) return false;
  target.surface = target.dc->surface;
  target.clip = EffectiveClip(*target.dc);
  if (const SpanRegion* region = target.dc->region.get()) {
    target.region = region;
    // The clip is narrowed to the region's box, which lets the fillers discard work early. The
    // exact shape is still applied span by span in paintInside.
    target.clip = Intersect(target.clip, region->box);
  }
  return true;
}

// The clip box is a cheap first test with exclusive right and bottom edges. The region is then
// asked about a span one pixel wide.
bool IsInside(const Target& t, POINT p) {
  if (p.x < t.clip.left || p.x >= t.clip.right || p.y < t.clip.top || p.y >= t.clip.bottom) return false;
  bool inside = false;
  ForEachInside(t.region, p.y, p.x, p.x + 1, [&](int32_t, int32_t) { inside = true; });
  return inside;
}

// The sum is made in 64 bits and then clamped, so an extreme logical coordinate can't wrap to the
// other side of the surface. The clamp also bounds what is later multiplied by kFixOne.
POINT ToDevice(const DeviceContext& dc, int64_t x, int64_t y) {
  const auto limit = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, -kCoordLimit, kCoordLimit)); };
  return POINT{limit(x + dc.origin.x), limit(y + dc.origin.y)};
}

// Null means nothing to fill, either for a BS_NULL brush or for a handle that isn't a brush. The
// pattern belongs to the DC's cache and is overwritten when another brush is realised on the same
// DC.
const Pattern* RealizedBrush(DeviceContext& dc, HBRUSH brush) {
  const GdiObject* o = FindObject(brush, ObjectKind::Brush);
  if (!o || o->style == static_cast<int>(BS_NULL)) return nullptr;
  BrushCache& cache = dc.brushCache;
  const int32_t depth = dc.surface->depth;
  // Colour is compared as well as the id, so a brush that has the same id but a new colour is
  // realised again. Depth matters because the DC's surface may change.
  if (!cache.valid || cache.brush != brush.id || cache.color != o->color || cache.depth != depth) {
    RealizeColor(cache.pattern, depth, o->color, true);
    cache.valid = true;
    cache.brush = brush.id;
    cache.color = o->color;
    cache.depth = depth;
  }
  return &cache.pattern;
}

// Goes through Emit like the fillers' spans, so the region and the painted area are handled in one
// place. The box must already be clipped.
void SpanPainter::box(const RECT& r) {
  const int32_t xs[2] = {r.left, r.right};
  Emit(this, r.top, r.bottom - r.top, xs, 1);
}

// `xs` holds pairs of left and exclusive right edges. With no region, a block of equal rows is
// painted in one call.
void SpanPainter::paintInside(int32_t y, int32_t rows, const int32_t* xs, int32_t spans) {
  if (!region) {
    PaintRows(*surface, paint, y, rows, xs, spans);
    return;
  }
  // The region's shape may differ from row to row, so a block is split into single rows here.
  // inside_ is a member so that its memory is reused between rows.
  for (int32_t row = y; row < y + rows; ++row) {
    inside_.clear();
    for (int32_t i = 0; i < spans; ++i)
      ForEachInside(region, row, xs[2 * i], xs[2 * i + 1], [&](int32_t x0, int32_t x1) {
        inside_.push_back(x0);
        inside_.push_back(x1);
      });
    if (!inside_.empty()) PaintRows(*surface, paint, row, 1, inside_.data(), static_cast<int32_t>(inside_.size() / 2));
  }
}

// The callback behind sink(); `context` is the painter itself, which must stay in place while a
// filler runs. At least one span is required, since the first and last edges are read.
void SpanPainter::Emit(void* context, int32_t y, int32_t rows, const int32_t* xs, int32_t spans) {
  auto* self = static_cast<SpanPainter*>(context);
  self->paintInside(y, rows, xs, spans);
  // Taking the first and last edges as the extent relies on spans ordered left to right. The area
  // is measured before the region cuts the spans, so it can be larger than what was painted.
  const int32_t x0 = xs[0], x1 = xs[2 * spans - 1];
  RECT& b = self->area;
  // An empty area means nothing has been recorded yet, and the first spans replace it. Merging
  // with it would wrongly stretch the area to its initial corner.
  if (b.left >= b.right) {
    b = RECT{x0, y, x1, y + rows};
    return;
  }
  b.left = std::min(b.left, x0);
  b.right = std::max(b.right, x1);
  b.top = std::min(b.top, y);
  b.bottom = std::max(b.bottom, y + rows);
}

namespace {

// The DC's pen, realised; `width` 0 or 1 means a one-pixel pen.
struct RealizedPen {
  Pattern pattern;
  int width = 0;
  int style = PS_SOLID;
};

// False means there is nothing to stroke, whether the pen is PS_NULL or can't be found. Callers
// then skip the outline and still report success.
bool RealizePen(const DeviceContext& dc, RealizedPen& pen) {
  const GdiObject* o = FindObject(dc.pen, ObjectKind::Pen);
  if (!o || o->style == PS_NULL) return false;
  RealizeColor(pen.pattern, dc.surface->depth, o->color, false);
  pen.width = o->width;
  pen.style = o->style;
  return true;
}

// The painter keeps a pointer to the pattern, which must outlive it. The raster operation is
// copied, so a caller can change it on the painter without touching the DC.
SpanPainter PainterFor(const Target& t, const Pattern& pattern) {
  return SpanPainter{t.surface, Paint{&pattern, t.dc->brushOrg.x, t.dc->brushOrg.y, t.dc->rop2}, t.region};
}

// Buffers kept between calls to save allocations. Each has one user at a time: device points stay
// intact while filling and stroking use `fixed` and `counts`.
struct Scratch {
  std::vector<POINT> device;
  std::vector<FixedPoint> fixed;
  std::vector<int> counts;
  std::vector<int32_t> spans;
};

Scratch& TheScratch() {
  static Scratch scratch;  // the layer runs on one thread
  return scratch;
}

// The result is the shared scratch buffer, valid until the next call. DrawPolygons can fill and
// then stroke from it because neither step writes to `device`.
const std::vector<POINT>& DevicePoints(const DeviceContext& dc, const POINT* points, size_t count) {
  std::vector<POINT>& device = TheScratch().device;
  device.resize(count);
  for (size_t i = 0; i < count; ++i) device[i] = ToDevice(dc, points[i].x, points[i].y);
  return device;
}

// Strokes the open or closed line through device points with the pen.
void StrokeDevice(const Target& t, const RealizedPen& pen, const POINT* points, size_t count, bool closed) {
  SpanPainter painter = PainterFor(t, pen.pattern);
  if (pen.width <= 1) {
    // A closed line has one more segment, and the modulo takes it back to the start: 4 points give
    // segments 0-1, 1-2, 2-3 and 3-0. The count must be at least 1, or count - 1 would wrap.
    const size_t segments = closed ? count : count - 1;
    for (size_t i = 0; i < segments; ++i) TraceLine(points[i], points[(i + 1) % count], t.clip, painter.sink());
  } else {
    Scratch& s = TheScratch();
    s.fixed.clear();
    s.counts.clear();
    OutlineWideLine(points, static_cast<int>(count), closed, pen.width, s.fixed, s.counts);
    // The outline's pieces are filled as one union, so pixels where they overlap are painted once.
    // That matters for raster operations such as XOR, where a second pass would undo the first.
    FillUnionOfConvex(s.fixed.data(), s.counts.data(), static_cast<int>(s.counts.size()), t.clip, painter.sink());
  }
  painter.finish();
}

// Fills the polygons of device points with the brush by the DC's fill mode.
void FillDevice(const Target& t, const Pattern& brush, const std::vector<POINT>& points, const int* counts,
                int polygons) {
  std::vector<FixedPoint>& fixed = TheScratch().fixed;
  fixed.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) fixed[i] = FixedPoint{points[i].x * kFixOne, points[i].y * kFixOne};
  SpanPainter painter = PainterFor(t, brush);
  // A fill mode other than WINDING is treated as alternate.
  const FillRule rule = t.dc->fillMode == WINDING ? FillRule::Winding : FillRule::Alternate;
  FillPolygons(fixed.data(), counts, polygons, rule, t.clip, painter.sink());
  painter.finish();
}

void FillBox(const Target& t, SpanPainter& painter, RECT r) {
  r = RECT{std::max(r.left, t.clip.left), std::max(r.top, t.clip.top), std::min(r.right, t.clip.right),
           std::min(r.bottom, t.clip.bottom)};
  if (r.left >= r.right) return;
  painter.box(r);
}

// A square-cornered frame `thickness` pixels wide inside r, each pixel painted once.
void FrameBox(const Target& t, SpanPainter& painter, const RECT& r, LONG thickness) {
  // Half the size, rounded up, is the most a side can need. For 5 rows and thickness 3 the top
  // band takes rows 0 to 2, and the bottom band starts at row 3 instead of 2.
  const LONG tx = std::min(thickness, (r.right - r.left + 1) / 2), ty = std::min(thickness, (r.bottom - r.top + 1) / 2);
  FillBox(t, painter, RECT{r.left, r.top, r.right, r.top + ty});
  FillBox(t, painter, RECT{r.left, std::max(r.top + ty, r.bottom - ty), r.right, r.bottom});
  FillBox(t, painter, RECT{r.left, r.top + ty, r.left + tx, r.bottom - ty});
  FillBox(t, painter, RECT{std::max(r.left + tx, r.right - tx), r.top + ty, r.right, r.bottom - ty});
}

// At least two points are asked of every polygon, and total becomes the number of points the
// caller must supply.
bool ValidCounts(const int* counts, int polygons, size_t& total) {
  total = 0;
  if (!counts || polygons <= 0) return false;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] < 2) return false;
    total += static_cast<size_t>(counts[i]);
  }
  return true;
}

// Shared by Polygon and PolyPolygon. `points` holds the polygons one after another, split by
// `counts`. A missing brush or pen skips its step and the call still succeeds.
BOOL DrawPolygons(HDC handle, const POINT* points, const int* counts, int polygons) {
  Target t;
  size_t total = 0;
  if (!points || !ValidCounts(counts, polygons, total) || !OpenTarget(handle, t)) return FALSE;
  const std::vector<POINT>& device = DevicePoints(*t.dc, points, total);
  // All polygons are filled together, so the fill mode decides how they overlap. Outlines come
  // afterwards and lie over the fill.
  if (const Pattern* brush = RealizedBrush(*t.dc, t.dc->brush)) FillDevice(t, *brush, device, counts, polygons);
  RealizedPen pen;
  if (!RealizePen(*t.dc, pen)) return TRUE;
  const POINT* p = device.data();
  for (int i = 0; i < polygons; ++i) {
    StrokeDevice(t, pen, p, static_cast<size_t>(counts[i]), true);
    p += counts[i];
  }
  return TRUE;
}

// A sink that records instead of painting. Each run stores an offset into xs and not a pointer,
// because xs may move as it grows.
void CollectSpans(void* context, int32_t y, int32_t rows, const int32_t* xs, int32_t spans) {
  auto* out = static_cast<POLYGONSPANS*>(context);
  out->runs.push_back({y, rows, static_cast<int32_t>(out->xs.size()), spans});
  out->xs.insert(out->xs.end(), xs, xs + 2 * spans);
}

bool WithinFillerRange(int64_t v) { return v >= -kCoordLimit && v <= kCoordLimit; }

// The box of the points; false when one lies beyond the filler's range.
bool PointBox(const POINT* points, size_t count, RECT& box) {
  box = RECT{points[0].x, points[0].y, points[0].x, points[0].y};
  for (size_t i = 0; i < count; ++i) {
    const POINT p = points[i];
    if (!WithinFillerRange(p.x) || !WithinFillerRange(p.y)) return false;
    box = RECT{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  }
  return true;
}

// Paints the spans moved by (dx, dy) device pixels, clipped.
void PaintMovedSpans(const Target& t, SpanPainter& painter, const POLYGONSPANS& spans, int64_t dx, int64_t dy) {
  std::vector<int32_t>& xs = TheScratch().spans;
  xs.resize(spans.xs.size());
  const SpanSink sink = painter.sink();
  const RECT& box = spans.pointBox;
  // When the moved box fits in the clip, the per-span clipping below can be skipped. The right and
  // bottom tests are strict because the box's edges are points, not exclusive bounds.
  const bool inside = box.left + dx >= t.clip.left && box.right + dx < t.clip.right && box.top + dy >= t.clip.top &&
                      box.bottom + dy < t.clip.bottom;
  for (const POLYGONSPANS::Run& run : spans.runs) {
    const int32_t* from = spans.xs.data() + run.first;
    int32_t* to = xs.data();
    int32_t n = 0;
    auto top = static_cast<int32_t>(run.y + dy), bottom = static_cast<int32_t>(run.y + run.rows + dy);
    if (inside) {
      for (n = 0; n < 2 * run.spans; ++n) to[n] = static_cast<int32_t>(from[n] + dx);
    } else {
      top = std::max(top, t.clip.top);
      bottom = std::min(bottom, t.clip.bottom);
      if (top >= bottom) continue;
      // Spans wholly outside the clip are dropped and the rest packed together. With a clip of 0
      // to 100, a span moved to 90..120 becomes 90..100, and one at 110..130 disappears.
      for (int32_t i = 0; i < 2 * run.spans; i += 2) {
        const auto x0 = static_cast<int32_t>(std::max<int64_t>(from[i] + dx, t.clip.left));
        const auto x1 = static_cast<int32_t>(std::min<int64_t>(from[i + 1] + dx, t.clip.right));
        if (x0 < x1) {
          to[n++] = x0;
          to[n++] = x1;
        }
      }
    }
    if (n > 0) sink.emit(sink.context, top, bottom - top, to, n / 2);
  }
}

}  // namespace

}  // namespace plat::gdi

namespace plat {

using gdi::Target;

// The current position is kept in logical coordinates. It moves even when there is no pen to draw
// with, but not when the DC has no surface.
BOOL LineTo(HDC handle, int x, int y) {
  Target t;
  if (!gdi::OpenTarget(handle, t)) return FALSE;
  // Both ends must be computed before the position is overwritten, since the line starts at the
  // old one.
  const POINT line[2] = {gdi::ToDevice(*t.dc, t.dc->position.x, t.dc->position.y), gdi::ToDevice(*t.dc, x, y)};
  t.dc->position = POINT{x, y};
  gdi::RealizedPen pen;
  if (gdi::RealizePen(*t.dc, pen)) gdi::StrokeDevice(t, pen, line, 2, false);
  return TRUE;
}

BOOL Polyline(HDC handle, const POINT* points, int count) {
  Target t;
  if (!points || count < 2 || !gdi::OpenTarget(handle, t)) return FALSE;
  gdi::RealizedPen pen;
  // Having no pen is a success with nothing drawn, because a polyline has no interior to fill.
  if (!gdi::RealizePen(*t.dc, pen)) return TRUE;
  const std::vector<POINT>& device = gdi::DevicePoints(*t.dc, points, static_cast<size_t>(count));
  gdi::StrokeDevice(t, pen, device.data(), device.size(), false);
  return TRUE;
}

BOOL Polygon(HDC handle, const POINT* points, int count) { return gdi::DrawPolygons(handle, points, &count, 1); }

BOOL PolyPolygon(HDC handle, const POINT* points, const int* counts, int polygons) {
  return gdi::DrawPolygons(handle, points, counts, polygons);
}

// Does the polygon scan once so that PaintPolygonSpans can repeat it at different offsets. The
// spans are in the points' own coordinates, with no origin applied, and depend on the fill mode
// given here.
BOOL MakePolygonSpans(const POINT* points, const int* counts, int polygons, int fillMode, POLYGONSPANS* spans) {
  if (!spans) return FALSE;
  spans->runs.clear();
  spans->xs.clear();
  spans->pointBox = RECT{};
  // `valid` is set again only after the fill has finished, so a failure at any earlier check
  // leaves spans that PaintPolygonSpans refuses.
  spans->valid = false;
  size_t total = 0;
  if (!points || !gdi::ValidCounts(counts, polygons, total) || !gdi::PointBox(points, total, spans->pointBox))
    return FALSE;
  // These points don't pass through ToDevice and aren't clamped; PointBox has already refused
  // those outside the range.
  std::vector<gdi::FixedPoint>& fixed = gdi::TheScratch().fixed;
  fixed.resize(total);
  for (size_t i = 0; i < total; ++i) fixed[i] = gdi::FixedPoint{points[i].x * gdi::kFixOne, points[i].y * gdi::kFixOne};
  // Unclipped, so that the spans hold wherever they are painted.
  const RECT everywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  const gdi::FillRule rule = fillMode == WINDING ? gdi::FillRule::Winding : gdi::FillRule::Alternate;
  gdi::FillPolygons(fixed.data(), counts, polygons, rule, everywhere, gdi::SpanSink{&gdi::CollectSpans, spans});
  spans->valid = true;
  return TRUE;
}

// The offset is the shift plus the DC's origin, added in 64 bits. The brush, raster operation and
// clip are those of the DC at the time of painting, and no outline is drawn.
BOOL PaintPolygonSpans(HDC handle, const POLYGONSPANS& spans, int dx, int dy) {
  Target t;
  if (!spans.valid || !gdi::OpenTarget(handle, t)) return FALSE;
  const int64_t x = int64_t{dx} + t.dc->origin.x, y = int64_t{dy} + t.dc->origin.y;
  const RECT& box = spans.pointBox;
  // A box moved out of range is refused, not clamped, since clamping would distort the shape. The
  // check also ensures that the moved edges fit in 32 bits.
  if (!gdi::WithinFillerRange(box.left + x) || !gdi::WithinFillerRange(box.right + x) ||
      !gdi::WithinFillerRange(box.top + y) || !gdi::WithinFillerRange(box.bottom + y))
    return FALSE;
  const gdi::Pattern* brush = gdi::RealizedBrush(*t.dc, t.dc->brush);
  if (!brush) return TRUE;
  gdi::SpanPainter painter = gdi::PainterFor(t, *brush);
  gdi::PaintMovedSpans(t, painter, spans, x, y);
  painter.finish();
  return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  Target t;
  if (!gdi::OpenTarget(handle, t)) return FALSE;
  // The corners are sorted first, so they may be given in any order. Right and bottom are
  // exclusive.
  const POINT a = gdi::ToDevice(*t.dc, std::min(left, right), std::min(top, bottom));
  const POINT b = gdi::ToDevice(*t.dc, std::max(left, right), std::max(top, bottom));
  const RECT r{a.x, a.y, b.x, b.y};
  gdi::RealizedPen pen;
  const bool hasPen = gdi::RealizePen(*t.dc, pen);
  // Thin and inside-frame pens stay within the rectangle and are drawn as a frame. Other wide pens
  // are centred on the outline and reach outside it.
  const bool framed = hasPen && (pen.width <= 1 || pen.style == PS_INSIDEFRAME);
  const LONG inset = !hasPen ? 0 : framed ? std::max(pen.width, 1) : 0;
  RECT inside{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
  if (hasPen && !framed) {  // a centred wide pen: the frame covers ceil(w/2) inside the outline
    // A pen of width 3 gives in = 2 and out = 1. On the left it covers left - 1 to left + 1, so
    // the fill starts at left + 2; on the right it covers right - 2 to right, so the fill ends
    // before right - 2.
    const LONG in = (pen.width + 1) / 2, out = pen.width / 2;
    inside = RECT{r.left + in, r.top + in, r.right - 1 - out, r.bottom - 1 - out};
  }
  if (const gdi::Pattern* brush = gdi::RealizedBrush(*t.dc, t.dc->brush)) {
    gdi::SpanPainter painter = gdi::PainterFor(t, *brush);
    gdi::FillBox(t, painter, inside);
    painter.finish();
  }
  if (!hasPen || r.left >= r.right || r.top >= r.bottom) return TRUE;
  if (framed) {
    gdi::SpanPainter painter = gdi::PainterFor(t, pen.pattern);
    gdi::FrameBox(t, painter, r, inset);
    painter.finish();
  } else {
    // The outline runs through the last pixels inside the rectangle, hence right - 1 and bottom -
    // 1.
    const POINT outline[4] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
    gdi::StrokeDevice(t, pen, outline, 4, true);
  }
  return TRUE;
}

// Uses the brush passed in, not the one selected in the DC, and draws no outline. The corners
// aren't sorted as they are in Rectangle.
int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
  Target t;
  if (!rect || !gdi::OpenTarget(handle, t)) return FALSE;
  const gdi::Pattern* pattern = gdi::RealizedBrush(*t.dc, brush);
  // RealizedBrush gives null in two cases: a null-style brush is a success that paints nothing,
  // while an unknown handle is a failure.
  if (!pattern) return gdi::FindObject(brush, gdi::ObjectKind::Brush) ? TRUE : FALSE;
  const POINT a = gdi::ToDevice(*t.dc, rect->left, rect->top), b = gdi::ToDevice(*t.dc, rect->right, rect->bottom);
  gdi::SpanPainter painter = gdi::PainterFor(t, *pattern);
  // The fill replaces the pixels whatever raster operation the DC has; this changes the painter's
  // copy alone.
  painter.paint.rop2 = R2_COPYPEN;
  gdi::FillBox(t, painter, RECT{a.x, a.y, b.x, b.y});
  painter.finish();
  return TRUE;
}

// Writes the pixel directly, without the DC's raster operation. The result is the colour actually
// stored, which may differ from the one asked for at low depths.
COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  Target t;
  if (!gdi::OpenTarget(handle, t)) return CLR_INVALID;
  const POINT p = gdi::ToDevice(*t.dc, x, y);
  if (!gdi::IsInside(t, p)) return CLR_INVALID;
  const COLORREF shown = NearestColor(t.surface->depth, color & 0xFFFFFF);
  t.surface->row(p.y)[p.x] = PixelFromColor(shown);
  // No SpanPainter is involved here, so the changed pixel has to be reported by hand.
  t.surface->markDirty(RECT{p.x, p.y, p.x + 1, p.y + 1});
  return shown;
}

// Reading obeys the clip too: a pixel that exists on the surface but is clipped out gives
// CLR_INVALID.
COLORREF GetPixel(HDC handle, int x, int y) {
  Target t;
  if (!gdi::OpenTarget(handle, t)) return CLR_INVALID;
  const POINT p = gdi::ToDevice(*t.dc, x, y);
  if (!gdi::IsInside(t, p)) return CLR_INVALID;
  return ColorFromPixel(t.surface->at(p.x, p.y));
}

}  // namespace plat
