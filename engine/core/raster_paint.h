// The raster output: painting the current path on a device, directly or through the
// clip path's region.
#pragma once

#include <vector>

#include "core/context.h"
#include "core/polygons.h"

namespace vx {

enum class PaintMode { kFill, kStroke };

// What one painting call draws: a fill (optionally with an outline pen) or a stroke.
struct PaintJob {
  PaintMode mode = PaintMode::kFill;
  int rule = VX_RULE_WINDING;    // or VX_RULE_EVENODD
  plat::COLORREF color = 0;      // brush of a fill, pen of a stroke
  bool outline = false;          // fill-and-stroke: a pen of outlineColor as well
  plat::COLORREF outlineColor = 0;
  int penWidth = 0;              // device line width of the pen
};

// Paints the current path of c on dc as the job says, through the clip path if any.
void PaintPath(EngineContext& c, plat::HDC dc, const PaintJob& job);

// The raster output's painting routines (core/output.h).
void FillOnDevice(EngineContext& c, plat::HDC dc, int16_t rule);
void StrokeOnDevice(EngineContext& c, plat::HDC dc);
void FillStrokeOnDevice(EngineContext& c, plat::HDC dc, int16_t rule);
void ErasePageOnDevice(EngineContext& c, plat::HDC dc);

}  // namespace vx
