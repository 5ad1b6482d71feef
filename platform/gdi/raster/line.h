// One-pixel lines and wide-pen outlines.
#pragma once

#include <vector>

#include "gdi/raster/fill.h"

namespace plat::gdi {

// The pixels of the line from a to b without its last pixel, inside clip, as spans.
// Each pixel is the nearest to the ideal line along the major axis, ties rounding up.
void TraceLine(POINT a, POINT b, const RECT& clip, SpanSink sink);

// The fixed-point value nearest to a pixel coordinate, halves rounding up: floor(256 p + 0.5).
int32_t NearestFixed(double pixels);

// Whether a turn whose sine and cosine are in the ratio cross : dot takes at most one arc
// step of `step` radians, ceil(|atan2(cross, dot)| / step) <= 1, whatever the rounding of
// atan2 and of the division; slope is OneStepSlope(step), a millionth of the step short.
// False for some turns just within the step.
double OneStepSlope(double step);
bool WithinOneStep(double cross, double dot, double slope);

// The outline of a line of the given width (more than 1) through the points, with round
// caps and joins (closed: the last point joins the first), as polygons to be filled
// together with the winding rule. Points are pixel positions; the outline is centred on
// the pixel centres.
void OutlineWideLine(const POINT* points, int count, bool closed, int width, std::vector<FixedPoint>& outPoints,
                     std::vector<int>& outCounts);

}  // namespace plat::gdi
