// Painting the current path on a device: shared by the painting exports, the text and
// image operators.
#pragma once

#include "core/context.h"
#include "core/polygons.h"

namespace vx {

enum class PaintMode { kFill, kStroke };

// What one painting call draws: a fill (optionally with an outline pen) or a stroke.
struct PaintJob {
  PaintMode mode = PaintMode::kFill;
  int rule = 2;                  // fill rule: 2 non-zero winding, 1 even-odd
  plat::COLORREF color = 0;      // brush of a fill, pen of a stroke
  bool outline = false;          // fill-and-stroke: a pen of outlineColor as well
  plat::COLORREF outlineColor = 0;
  int penWidth = 0;              // device line width of the pen
};

// The line width in whole device units through the CTM's scale twin, in [0, MaxInt].
int DeviceLineWidth(const GState& g, double lineWidth);

// Removes a trailing moveto (keeping LastElement consistent) and tells whether the path
// is long enough to paint: at least a moveto and one segment.
bool PreparePathForPainting(EngineContext& c);

// Paints the current path of c on dc as the job says, through the clip path if any.
void PaintPath(EngineContext& c, plat::HDC dc, const PaintJob& job);

}  // namespace vx
