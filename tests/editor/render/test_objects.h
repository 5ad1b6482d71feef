// Objects built in memory for the rendering tests, and an engine context with a page
// bitmap to draw them on.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/records.h"
#include "plat/surface.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"

namespace editor::testing {

// A path of one moveto and then lines through the points; closed adds a closepath.
PathBlock Polyline(std::initializer_list<Point> points, bool closed);
// One moveto and one curveto.
PathBlock Curve(Point from, Point c1, Point c2, Point to);
// A circle of four curves, closed.
PathBlock Circle(Point centre, double radius);
// A Square: its frame and the corners laid out from it.
PathBlock Square(Point origin, double width, double height, double rotation);

// The object with a solid fill of that RGB colour (0 = none) and a single stroke of
// that width (0 = none), black.
ObjectRecord Filled(const PathBlock& path, double red, double green, double blue, double strokeWidth);
ObjectRecord Stroked(const PathBlock& path, double strokeWidth);

struct NamedPage {
  std::string name;
  std::vector<ObjectRecord> objects;
};
// The pages of the pixel fixtures: a line, a curve, a Square, a circle and a closed path,
// filled and stroked, on a page of kPageWidth × kPageHeight points.
std::vector<NamedPage> FixturePages();
constexpr int kPageWidth = 160;
constexpr int kPageHeight = 120;

// A Headline with its own text and font, and an object without an effect whose block
// still holds the Headline's bytes, as the buffers another object filled leave it.
std::pair<ObjectRecord, ObjectRecord> HeadlineAndBareObjects();
// An effect block holding nothing but the common header's defaults with fontName.
EffectBlock HeaderDefaults(std::string_view fontName);

// The objects rendered on a portrait page of kPageWidth × kPageHeight points at dpi.
std::unique_ptr<plat::Surface> RenderObjects(const std::vector<ObjectRecord>& objects, int dpi);
// The same as EPS: one unit per point, bounding box the page.
bool WriteObjectsEps(const std::vector<ObjectRecord>& objects, const std::string& path);

// The engine's graphics-state level, measured by saving until the stack is full.
int GStateDepth(int16_t ctx);

}  // namespace editor::testing
