// The view transform: page points (y up from the page's bottom edge) to canvas pixels
// (y down, scrolled). canvas x = x · scale x · zoom − scroll x and
// canvas y = page height px − y · scale y · zoom − scroll y.
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "vxcore.h"

namespace editor {

struct ViewGeometry {
  double zoom = 1.0;
  double deviceScaleX = 1.0;
  double deviceScaleY = 1.0;
  int scrollX = 0;
  int scrollY = 0;
  int pageHeightPx = 0;
};

struct CanvasPoint {
  double x = 0, y = 0;
};

// Pixels per point of a display from its resolution and size; a display that does not
// know its size goes by its logical resolution.
double DeviceScale(int resolution, int millimetres, int logicalPerInch);

ViewMapping ViewMappingOf(const ViewGeometry& view);
CanvasPoint PageToCanvas(const ViewGeometry& view, double x, double y);
CanvasPoint CanvasToPage(const ViewGeometry& view, double x, double y);

// Resets the context for the canvas, clipped to clip, and sets the view transform as
// its matrix; answers that matrix.
Matrix SetUpCanvas(int16_t ctx, const ViewGeometry& view, const IntRect& clip);

}  // namespace editor
