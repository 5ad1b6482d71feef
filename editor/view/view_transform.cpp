/*
 * Converts between page points and canvas pixels twice over: as the scale and offset of
 * ViewMappingOf, which both point conversions use, and as the matrix SetUpCanvas builds in the
 * context. Both must describe the same transform, or points would miss what is drawn.
 */
#include "view/view_transform.h"

namespace editor {

double DeviceScale(int resolution, int millimetres, int logicalPerInch) {
  if (millimetres <= 0 || resolution <= 0) return logicalPerInch / 72.0;
  // 1920 pixels over 508 mm are 20 inches at 96 per inch, so 1.333 pixels per point.
  return resolution / (millimetres / 25.4) / 72.0;
}

ViewMapping ViewMappingOf(const ViewGeometry& v) {
  ViewMapping m;
  m.a = v.deviceScaleX * v.zoom;
  m.d = -v.deviceScaleY * v.zoom;
  m.tx = -v.scrollX;
  m.ty = v.pageHeightPx - v.scrollY;
  return m;
}

CanvasPoint PageToCanvas(const ViewGeometry& v, double x, double y) {
  const ViewMapping m = ViewMappingOf(v);
  return {m.a * x + m.tx, m.d * y + m.ty};
}

CanvasPoint CanvasToPage(const ViewGeometry& v, double x, double y) {
  const ViewMapping m = ViewMappingOf(v);
  // Divides by the scales, so zoom and both device scales must not be 0.
  return {(x - m.tx) / m.a, (y - m.ty) / m.d};
}

Matrix SetUpCanvas(int16_t ctx, const ViewGeometry& v, const IntRect& clip) {
  VX_GRESTOREALL(ctx);
  VX_INITGRAPHICS(ctx);
  Matrix identity;
  VX_IDENTMATRIX(&identity);
  VX_SETMATRIX(ctx, &identity);
  VX_SETCLIPRECT(ctx, &clip);
  VX_TRANSLATE(ctx, -v.scrollX, -v.scrollY, nullptr);
  VX_TRANSLATE(ctx, 0, v.pageHeightPx, nullptr);
  VX_SCALE(ctx, 1, -1, nullptr);
  VX_SCALE(ctx, v.zoom, v.zoom, nullptr);
  VX_SCALE(ctx, v.deviceScaleX, v.deviceScaleY, nullptr);
  Matrix view;
  VX_CURRENTMATRIX(ctx, &view);
  return view;
}

}  // namespace editor
