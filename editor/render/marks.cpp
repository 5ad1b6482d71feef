/*
 * Draws the hairline outline of a path and inverts small squares over its points and over
 * selection handles. Points pass through the view matrix to whole device pixels first; the outline
 * goes through the engine and replaces its current path. Since the squares are inversions, two
 * that fall on the same pixels cancel.
 */
#include "render/marks.h"

#include <cmath>

#include "plat/gdi.h"
#include "render/object_path.h"
#include "vxcore.h"

namespace editor {

namespace {

struct DevicePixel {
  int x, y;
};

DevicePixel ToDevice(const RenderTarget& target, const MarkSetup& setup, Point p) {
  double x = 0, y = 0;
  VX_TRANSFORM(target.ctx, p.x, p.y, &x, &y, &setup.view);
  // lround takes halves away from zero, 10.5 to 11 and -10.5 to -11, where a plain cast would drop
  // the fraction.
  return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// The halving drops the remainder, so an odd side is centred: 5 around pixel 10 covers 8 to 12.
void InvertSquare(const RenderTarget& target, DevicePixel centre, int side) {
  plat::PatBlt(target.dc, centre.x - side / 2, centre.y - side / 2, side, side, plat::DSTINVERT);
}

void StrokeOutline(const RenderTarget& target, const PathBlock& path, const MarkSetup& setup, int rop) {
  plat::SetROP2(target.dc, rop);
  const plat::HGDIOBJ previousPen = plat::SelectObject(target.dc, plat::GetStockObject(plat::BLACK_PEN));
  const plat::HGDIOBJ previousBrush = plat::SelectObject(target.dc, plat::GetStockObject(plat::NULL_BRUSH));
  VX_SETFLAT(target.ctx, setup.flatness);
  VX_NEWPATH(target.ctx);
  VX_SETLINEWIDTH(target.ctx, 0);
  VX_SETGRAY(target.ctx, 0, 2);
  AppendPathSegments(target.ctx, path);
  VX_STROKE(target.ctx, target.dc);
  plat::SelectObject(target.dc, previousBrush);
  plat::SelectObject(target.dc, previousPen);
  // Unlike pen and brush, the raster operation becomes R2_COPYPEN whatever it was before.
  plat::SetROP2(target.dc, plat::R2_COPYPEN);
}

void MarkPoints(const RenderTarget& target, const PathBlock& path, const MarkSetup& setup) {
  ForEachPoint(path, WholePath(path), [&](const Point& p) { MarkPoint(target, setup, p); });
}

}  // namespace

void MarkPoint(const RenderTarget& target, const MarkSetup& setup, Point point) {
  const DevicePixel centre = ToDevice(target, setup, point);
  InvertSquare(target, centre, 5);
  InvertSquare(target, centre, 3);
}

void DrawPathMarks(const RenderTarget& target, const PathBlock& path, const MarkSetup& setup, int rop) {
  StrokeOutline(target, path, setup, rop);
  MarkPoints(target, path, setup);
}

// R2_NOT flips what is on the screen, so this removes only an outline that was itself drawn with
// R2_NOT.
void EraseDrawPathMarks(const RenderTarget& target, const PathBlock& path, const MarkSetup& setup) {
  MarkPoints(target, path, setup);
  StrokeOutline(target, path, setup, plat::R2_NOT);
}

int DrawHandleMarks(const RenderTarget& target, const MarkSetup& setup, std::span<const Point> handles) {
  for (const Point& h : handles) InvertSquare(target, ToDevice(target, setup, h), 3);
  return static_cast<int>(handles.size());
}

}  // namespace editor
