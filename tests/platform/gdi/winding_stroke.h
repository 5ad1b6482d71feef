// Wide lines painted the way the GDI painted them before its union filler: the outline
// filled by the general winding-rule filler. The reference the union filler must equal.
#pragma once

#include <vector>

#include "gdi/draw.h"
#include "gdi/raster/fill.h"
#include "gdi/raster/line.h"
#include "gdi/raster/paint.h"
#include "plat/gdi.h"

namespace wide_line_test {

// Strokes the logical points with a round pen of the width (more than 1) and colour,
// through the DC's origin, clip, clip region, brush origin and raster operation.
inline bool WindingStroke(plat::HDC dc, const std::vector<plat::POINT>& points, bool closed, int width,
                          plat::COLORREF color) {
  plat::gdi::Target t;
  if (!plat::gdi::OpenTarget(dc, t)) return false;
  std::vector<plat::POINT> device;
  for (const plat::POINT& p : points) device.push_back(plat::gdi::ToDevice(*t.dc, p.x, p.y));
  plat::gdi::Pattern pen;
  plat::gdi::RealizeColor(pen, t.surface->depth, color, false);
  plat::gdi::SpanPainter painter(t.surface, plat::gdi::Paint{&pen, t.dc->brushOrg.x, t.dc->brushOrg.y, t.dc->rop2},
                                 t.region);
  std::vector<plat::gdi::FixedPoint> outline;
  std::vector<int> counts;
  plat::gdi::OutlineWideLine(device.data(), static_cast<int>(device.size()), closed, width, outline, counts);
  plat::gdi::FillPolygons(outline.data(), counts.data(), static_cast<int>(counts.size()), plat::gdi::FillRule::Winding,
                          t.clip, painter.sink());
  painter.finish();
  return true;
}

}  // namespace wide_line_test
