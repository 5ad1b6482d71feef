// Filling and stroking the current path on a device, directly or band by band through
// the clip path.
#include "core/raster_paint.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/color.h"
#include "core/output.h"
#include "core/path.h"
#include "plat/gdi.h"

namespace vx {

namespace {

constexpr int kBandAlign = 8;

int AlignDown(int v) { return v >= 0 ? v / kBandAlign * kBandAlign : -((-v + kBandAlign - 1) / kBandAlign * kBandAlign); }
int AlignUp(int v) { return -AlignDown(-v); }

bool IsEmpty(const plat::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A box limited to [lo, hi], negative coordinates raised to 0, widened to multiples of 8.
plat::RECT BandBox(plat::RECT r, int lo, int hi) {
  const auto limit = [&](plat::LONG v) { return std::max<plat::LONG>(0, std::clamp<plat::LONG>(v, lo, hi)); };
  return {AlignDown(limit(r.left)), AlignDown(limit(r.top)), AlignUp(limit(r.right)), AlignUp(limit(r.bottom))};
}

// Selects objects into a DC for one drawing step and puts the previous ones back.
class DcObjects {
 public:
  explicit DcObjects(plat::HDC dc) : dc_(dc), fillMode_(plat::GetPolyFillMode(dc)) {}
  ~DcObjects() {
    if (pen_) plat::DeleteObject(plat::SelectObject(dc_, oldPen_));
    if (brush_) plat::DeleteObject(plat::SelectObject(dc_, oldBrush_));
    if (oldStockPen_) plat::SelectObject(dc_, oldStockPen_);
    if (oldStockBrush_) plat::SelectObject(dc_, oldStockBrush_);
    plat::SetPolyFillMode(dc_, fillMode_);
  }
  DcObjects(const DcObjects&) = delete;
  DcObjects& operator=(const DcObjects&) = delete;

  void pen(int width, plat::COLORREF color) {
    pen_ = plat::CreatePen(plat::PS_INSIDEFRAME, width, color);
    oldPen_ = plat::SelectObject(dc_, pen_);
  }
  void brush(plat::COLORREF color) {
    brush_ = plat::CreateSolidBrush(color);
    oldBrush_ = plat::SelectObject(dc_, brush_);
  }
  void stockPen(int index) { remember(oldStockPen_, plat::SelectObject(dc_, plat::GetStockObject(index))); }
  void stockBrush(int index) { remember(oldStockBrush_, plat::SelectObject(dc_, plat::GetStockObject(index))); }
  void fillMode(int rule) { plat::SetPolyFillMode(dc_, rule == VX_RULE_EVENODD ? plat::ALTERNATE : plat::WINDING); }

 private:
  static void remember(plat::HGDIOBJ& slot, plat::HGDIOBJ previous) {
    if (!slot) slot = previous;
  }

  plat::HDC dc_;
  int fillMode_;
  plat::HPEN pen_;
  plat::HBRUSH brush_;
  plat::HGDIOBJ oldPen_, oldBrush_, oldStockPen_, oldStockBrush_;
};

// The job's colour drawing: brush and optional pen for a fill, a hollow pen for a stroke.
void DrawInColor(plat::HDC dc, const PolygonList& path, const PaintJob& job) {
  DcObjects objects(dc);
  if (job.mode == PaintMode::kFill) {
    objects.brush(job.color);
    if (job.outline) {
      objects.pen(job.penWidth, job.outlineColor);
    } else {
      objects.stockPen(plat::NULL_PEN);
    }
    objects.fillMode(job.rule);
    FillPolygons(dc, path);
  } else {
    objects.pen(job.penWidth, job.color);
    objects.stockBrush(plat::NULL_BRUSH);
    objects.fillMode(VX_RULE_WINDING);
    StrokePolygons(dc, path);
  }
}

// The shape in black on a white bitmap: the mask of what the job covers.
void DrawShapeMask(plat::HDC dc, const PolygonList& path, const PaintJob& job) {
  DcObjects objects(dc);
  objects.stockBrush(plat::BLACK_BRUSH);
  if (job.mode == PaintMode::kStroke || job.outline) {
    objects.pen(job.penWidth, plat::RGB(0, 0, 0));
  } else {
    objects.stockPen(plat::NULL_PEN);
  }
  if (job.mode == PaintMode::kFill) {
    objects.fillMode(job.rule);
    FillPolygons(dc, path);
  } else {
    StrokePolygons(dc, path);
  }
}

// Rows per band: the whole height, one line, or what GBuffer kilobytes hold.
int BandHeight(const GState& g, plat::HDC dc, int width, int height) {
  int n = 1;
  if (g.GBuffer == -1) {
    n = height;
  } else if (g.GBuffer != 0) {
    const int bits = plat::GetDeviceCaps(dc, plat::BITSPIXEL) * plat::GetDeviceCaps(dc, plat::PLANES);
    int bytesPerLine = AlignUp(static_cast<int>(std::lround(bits * static_cast<double>(width) / 8)));
    if (bytesPerLine == 0) bytesPerLine = 3;
    n = (g.GBuffer / 2) * 1024 / bytesPerLine;
    if (n < kBandAlign) n = 1;
  }
  n = std::min(n, height);
  if (n > kBandAlign) n = n / kBandAlign * kBandAlign;
  return n;
}

void Whiten(plat::HDC dc, int width, int height) { plat::PatBlt(dc, 0, 0, width, height, plat::WHITENESS); }

PolygonList Shifted(const PolygonList& list, int dx, int dy, const GState& g) {
  PolygonList copy = list;
  TranslatePolygons(copy, dx, dy, g.MinInt, g.MaxInt);
  return copy;
}

// One band of the banded painting: mask := the clip region in black, the destination
// whitened where shape and clip region overlap, then the shape's colour put there.
void PaintBand(plat::HDC dc, plat::HDC mask, plat::HDC scratch, const plat::RECT& area, int y0, int width,
               int rows, const std::vector<ClipSegment>& clips, const PolygonList& path, const PaintJob& job,
               const GState& g) {
  const int dx = -area.left, dy = -(area.top + y0);
  const int x = area.left, y = area.top + y0;
  DrawClipMask(mask, scratch, clips, dx, dy, width, rows, g);
  const PolygonList shifted = Shifted(path, dx, dy, g);
  // Whiten the destination where the shape and the clip region overlap.
  DrawShapeMask(scratch, shifted, job);
  plat::BitBlt(scratch, 0, 0, width, rows, mask, 0, 0, plat::SRCPAINT);
  plat::BitBlt(dc, x, y, width, rows, scratch, 0, 0, plat::MERGEPAINT);
  // Then put the colour there.
  Whiten(scratch, width, rows);
  plat::SetBrushOrg(scratch, area.left % kBandAlign, (area.top + y0) % kBandAlign);
  DrawInColor(scratch, shifted, job);
  plat::SetBrushOrg(scratch, 0, 0);
  plat::BitBlt(scratch, 0, 0, width, rows, mask, 0, 0, plat::SRCPAINT);
  plat::BitBlt(dc, x, y, width, rows, scratch, 0, 0, plat::SRCAND);
}

void PaintThroughClip(EngineContext& c, plat::HDC dc, const PolygonList& path, const PaintJob& job) {
  const GState& g = c.current();
  const int margin = std::max(1, (job.penWidth + 1) / 2);
  plat::RECT area = BandBox(PolygonBounds(path, margin), g.MinInt, g.MaxInt);
  const std::vector<ClipSegment> clips = ClipSegments(c);
  for (const ClipSegment& segment : clips) {
    area = IntersectRects(area, BandBox(PolygonBounds(segment.polygons, 0), g.MinInt, g.MaxInt));
  }
  if (g.ClipRect.right != 0 && g.ClipRect.bottom != 0) {
    area = IntersectRects(area, {g.ClipRect.left, g.ClipRect.top, g.ClipRect.right, g.ClipRect.bottom});
  }
  // Bands beyond what the device can change would only cost time.
  plat::RECT drawable{};
  if (plat::GetClipBox(dc, &drawable) != 0) area = IntersectRects(area, drawable);
  area = BandBox(area, g.MinInt, g.MaxInt);
  if (IsEmpty(area)) return;
  const int width = area.right - area.left, height = area.bottom - area.top;

  // Band bitmaps that the device cannot make are tried again at half the height.
  int rows = BandHeight(g, dc, width, height);
  plat::MemoryBitmap mask, scratch;
  while (!(mask.open(dc, width, rows) && scratch.open(dc, width, rows))) {
    if (rows == 1) return;
    rows = std::max(1, rows / 2);
  }
  for (int y0 = 0; y0 < height; y0 += rows)
    PaintBand(dc, mask.dc(), scratch.dc(), area, y0, width, std::min(rows, height - y0), clips, path, job, g);
}

}  // namespace

PaintJob FillJob(const GState& g, int16_t rule) {
  PaintJob job;
  job.mode = PaintMode::kFill;
  job.rule = rule == VX_RULE_EVENODD ? VX_RULE_EVENODD : VX_RULE_WINDING;
  job.color = ToColorRef(CurrentRgb(g));
  return job;
}

void WithFillObjects(plat::HDC dc, const PaintJob& job, const std::function<void()>& draw) {
  DcObjects objects(dc);
  objects.brush(job.color);
  objects.stockPen(plat::NULL_PEN);
  objects.fillMode(job.rule);
  draw();
}

void DrawClipMask(plat::HDC mask, plat::HDC scratch, const std::vector<ClipSegment>& clips, int dx, int dy,
                  int width, int rows, const GState& g) {
  Whiten(mask, width, rows);
  Whiten(scratch, width, rows);
  for (size_t i = 0; i < clips.size(); ++i) {
    const plat::HDC target = i == 0 ? mask : scratch;
    {
      DcObjects objects(target);
      objects.stockPen(plat::NULL_PEN);
      objects.stockBrush(plat::BLACK_BRUSH);
      objects.fillMode(clips[i].marker == kClipEvenOdd ? VX_RULE_EVENODD : VX_RULE_WINDING);
      FillPolygons(target, Shifted(clips[i].polygons, dx, dy, g));
    }
    if (i > 0) {
      plat::BitBlt(mask, 0, 0, width, rows, scratch, 0, 0, plat::SRCPAINT);
      Whiten(scratch, width, rows);
    }
  }
}

int DeviceLineWidth(const GState& g, double lineWidth) {
  const Point a = TransformDistance(g.CTM.S, {1, 0}), b = TransformDistance(g.CTM.S, {0, 1});
  const double w = lineWidth * (std::hypot(a.x, a.y) + std::hypot(b.x, b.y)) / 2;
  if (!(w > 0)) return 0;
  if (w > g.MaxInt) return g.MaxInt;
  return static_cast<int>(std::lround(w));
}

void PaintPath(EngineContext& c, plat::HDC dc, const PaintJob& job) {
  const GState& g = c.current();
  PaintPolygons(c, dc, BuildPolygons(c.PathStore, g.PathStart + 1, g.PathEnd, g).list, job);
}

void PaintPolygons(EngineContext& c, plat::HDC dc, const PolygonList& path, const PaintJob& job) {
  const GState& g = c.current();
  c.LastPolygonBox = PolygonBounds(path, 0);
  if (job.mode == PaintMode::kStroke && path.points.size() < 2) return;
  if (g.ClipEnd == g.ClipStart) {
    DrawInColor(dc, path, job);
  } else {
    PaintThroughClip(c, dc, path, job);
  }
}

void FillOnDevice(EngineContext& c, plat::HDC dc, int16_t rule) {
  Path path(c);
  if (!path.dropTrailingMoveTo()) return;
  path.close();
  PaintPath(c, dc, FillJob(c.current(), rule));
}

void StrokeOnDevice(EngineContext& c, plat::HDC dc) {
  if (!Path(c).dropTrailingMoveTo()) return;
  const GState& g = c.current();
  PaintJob job;
  job.mode = PaintMode::kStroke;
  job.color = ToColorRef(CurrentRgb(g));
  job.penWidth = DeviceLineWidth(g, g.LineWidth);
  PaintPath(c, dc, job);
}

void FillStrokeOnDevice(EngineContext& c, plat::HDC dc, int16_t rule) {
  Path path(c);
  if (!path.dropTrailingMoveTo()) return;
  path.close();
  PaintJob job = FillJob(c.current(), rule);
  job.outline = true;
  job.outlineColor = ToColorRef(RgbOf(RememberedStroke(c)));
  job.penWidth = DeviceLineWidth(c.current(), c.StrokeLineWidth);
  PaintPath(c, dc, job);
}

void ErasePageOnDevice(EngineContext& c, plat::HDC dc) {
  const IntRect& r = c.current().ClipRect;
  // Without a clip rectangle the whole surface: the device limits the rectangle to it.
  if (r.right != 0 && r.bottom != 0) {
    plat::PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, plat::WHITENESS);
  } else {
    plat::PatBlt(dc, 0, 0, 0x7FFF, 0x7FFF, plat::WHITENESS);
  }
}

}  // namespace vx
