// Filling and stroking the current path on a device, directly or band by band through
// the clip path.
#include "core/raster_paint.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/clip_region.h"
#include "core/color.h"
#include "core/output.h"
#include "core/path.h"
#include "plat/gdi.h"

namespace vx {

namespace {

bool IsEmpty(const plat::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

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

// The DC's brush origin and drawing mode set for painting through the clip, and its
// clip region, then put back.
class ClippedDc {
 public:
  explicit ClippedDc(plat::HDC dc) : dc_(dc), rop2_(plat::SetROP2(dc, plat::R2_COPYPEN)), origin_(plat::GetBrushOrg(dc)) {}
  ~ClippedDc() {
    plat::SelectClipRgn(dc_, plat::HRGN{});
    plat::SetBrushOrg(dc_, static_cast<int16_t>(origin_ & 0xFFFF), static_cast<int16_t>(origin_ >> 16));
    plat::SetROP2(dc_, rop2_);
  }
  ClippedDc(const ClippedDc&) = delete;
  ClippedDc& operator=(const ClippedDc&) = delete;

 private:
  plat::HDC dc_;
  int rop2_;
  plat::DWORD origin_;
};

// Paints rows [top, bottom) of the area inside the clip region, with the brush pattern
// anchored where a band of the area starting at row top has it.
void PaintInside(plat::HDC dc, plat::HRGN inside, int orgX, int orgY, const PolygonList& path, const PaintJob& job) {
  plat::SelectClipRgn(dc, inside);
  plat::SetBrushOrg(dc, orgX, orgY);
  DrawInColor(dc, path, job);
}

void PaintRowsInside(plat::HDC dc, plat::HRGN clip, const plat::RECT& area, int top, int bottom,
                     const PolygonList& path, const PaintJob& job) {
  const plat::HRGN inside = plat::CreateRectRgn(area.left, top, area.right, bottom);
  if (!inside) return;
  plat::CombineRgn(inside, inside, clip, plat::RGN_AND);
  PaintInside(dc, inside, area.left + area.left % kBandAlign, top + top % kBandAlign, path, job);
  plat::DeleteObject(inside);
}

bool Contains(const plat::RECT& outer, const plat::RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Brushes have patterns only on monochrome surfaces (dithers); elsewhere they are solid.
bool HasPatternedBrushes(plat::HDC dc) {
  const plat::COLORREF grey = plat::GetNearestColor(dc, plat::RGB(128, 128, 128));
  return grey == plat::RGB(0, 0, 0) || grey == plat::RGB(255, 255, 255);
}

// The shape painted where it meets the clip region, within the bands that the band
// height gives the area: a patterned brush keeps each band's phase, so bands of whole
// pattern heights, and solid colours, are painted at once.
void PaintThroughClip(EngineContext& c, plat::HDC dc, const PolygonList& path, const PaintJob& job) {
  const GState& g = c.current();
  const ClipRegion& clip = CurrentClipRegion(c);
  if (!clip.region) return;
  const int margin = std::max(1, (job.penWidth + 1) / 2);
  plat::RECT area = IntersectRects(BandBox(PolygonBounds(path, margin), g.MinInt, g.MaxInt), clip.bandBox);
  if (g.ClipRect.right != 0 && g.ClipRect.bottom != 0) {
    area = IntersectRects(area, {g.ClipRect.left, g.ClipRect.top, g.ClipRect.right, g.ClipRect.bottom});
  }
  // Bands beyond what the device can change would only cost time.
  plat::RECT drawable{};
  if (plat::GetClipBox(dc, &drawable) != 0) area = IntersectRects(area, drawable);
  area = BandBox(area, g.MinInt, g.MaxInt);
  if (IsEmpty(area)) return;
  const int width = area.right - area.left, height = area.bottom - area.top;
  const int rows = BandHeight(g, dc, width, height);
  const ClippedDc restore(dc);
  if (rows % kBandAlign == 0 || job.mode == PaintMode::kStroke || !HasPatternedBrushes(dc)) {
    // Where all the shape can reach inside the clip region lies within the area, the
    // region itself clips.
    const int reach = margin + job.penWidth / 32 + 1;
    if (Contains(area, IntersectRects(PolygonBounds(path, reach), clip.box))) {
      PaintInside(dc, clip.region, area.left + area.left % kBandAlign, area.top + area.top % kBandAlign, path, job);
    } else {
      PaintRowsInside(dc, clip.region, area, area.top, area.bottom, path, job);
    }
    return;
  }
  for (int top = area.top; top < area.bottom; top += rows)
    PaintRowsInside(dc, clip.region, area, top, std::min<int>(top + rows, area.bottom), path, job);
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
