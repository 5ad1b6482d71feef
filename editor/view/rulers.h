// The rulers: ticks at the unit's subdivisions, labels at a step that leaves room for
// them, drawn in a small stroke font of polylines; and the mouse markers.
#pragma once

#include <string>
#include <vector>

#include "plat/gdi.h"

namespace editor {

// Points per ruler unit: inches, centimetres, picas.
double UnitPoints(int mappingUnits);

// The subdivision of a unit spanning unitPixels: 8 (inches only), 4, 2 or 1 parts of
// more than 3 pixels each; 0 when the whole unit spans 3 pixels or less.
int RulerSubdivision(int mappingUnits, double unitPixels);
// Tick k (k = 1, 2 … in 1/subdivision units) of a ruler thickness pixels deep.
int SubdivisionTickLength(int k, int subdivision, int thickness);
// The smallest step of the unit's list (growing on past its end) whose spacing exceeds
// room, no larger than the extent (in units); 0 when none fits.
int RulerLabelStep(int mappingUnits, double unitPixels, int room, double extentUnits);

struct GlyphCell {
  int width = 3, height = 5, gap = 2;
};
GlyphCell RulerGlyphCell(int thickness);
// The polyline of a character of the stroke font ("-", "." and the digits) and its
// advance; an empty polyline for any other character.
struct StrokeGlyph {
  std::vector<plat::POINT> points;
  int advance = 0;
};
StrokeGlyph RulerGlyph(char c, const GlyphCell& cell);
int RulerLabelWidth(const std::string& label, const GlyphCell& cell);
// Draws the label centred on (centreX, centreY) with the selected pen.
void DrawRulerLabel(plat::HDC dc, const std::string& label, int centreX, int centreY, const GlyphCell& cell);

struct RulerSetup {
  bool horizontal = true;
  int length = 0;     // along the ruler, pixels
  int thickness = 0;  // across
  double origin = 0;  // ruler position of the page's edge (left, or top for the vertical ruler)
  double unitPixels = 0;  // one unit on screen
  double extentUnits = 0;  // the page's extent along the ruler
  int mappingUnits = 72;
};
void PaintRuler(plat::HDC dc, const RulerSetup& ruler);

// The marker of a mouse position on a ruler: drawn and erased alike (inverting).
void InvertRulerMarker(plat::HDC dc, bool horizontal, int position, int length, int thickness);

}  // namespace editor
