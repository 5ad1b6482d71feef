// The raster output: painting the current path on a device, directly or through the
// clip path's region.
#pragma once

#include <functional>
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
// Paints device polygons as PaintPath paints the current path's, LastPolygonBox included.
void PaintPolygons(EngineContext& c, plat::HDC dc, const PolygonList& path, const PaintJob& job);

// A fill of the current colour by rule.
PaintJob FillJob(const GState& g, int16_t rule);
// Runs draw with dc holding the fill job's brush, no pen and its rule.
void WithFillObjects(plat::HDC dc, const PaintJob& job, const std::function<void()>& draw);

// The raster output's painting routines (core/output.h).
void FillOnDevice(EngineContext& c, plat::HDC dc, int16_t rule);
void StrokeOnDevice(EngineContext& c, plat::HDC dc);
void FillStrokeOnDevice(EngineContext& c, plat::HDC dc, int16_t rule);
void ErasePageOnDevice(EngineContext& c, plat::HDC dc);

}  // namespace vx
