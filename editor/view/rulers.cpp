/*
 * Lays out and paints a ruler, and inverts the mouse marker on it. PaintRuler fills the bar, draws
 * the subdivision ticks and then the labels with their longer ticks, all placed by the same
 * rounding from page units to pixels. The layout functions need no device context and answer 0
 * when nothing fits, which the drawing takes as leaving that part out. Labels are polylines in a
 * cell sized from the ruler's thickness.
 */
#include "view/rulers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace editor {

namespace {

using namespace plat;

constexpr double kPointsPerCentimetre = 72 / 2.54;
constexpr int kInches = 72;
// Only a code that selects the unit; the exact length is kPointsPerCentimetre. Any code other than
// these two means picas.
constexpr int kCentimetres = 28;
constexpr double kTickRoom = 3;  // a part must span more pixels than this

struct StepList {
  std::vector<int> steps;
  int growth;  // added past the end of the list
};

// Past its end a list goes on by its growth: inches continue 36, 48, 60.
const StepList& StepsOf(int mappingUnits) {
  static const StepList inches{{1, 2, 3, 4, 6, 8, 12, 18, 24, 36}, 12};
  static const StepList centimetres{{1, 2, 5, 10, 20, 50, 100}, 100};
  static const StepList picas{{1, 2, 3, 4, 6, 12, 18, 24, 36}, 36};
  return mappingUnits == kInches ? inches : mappingUnits == kCentimetres ? centimetres : picas;
}

// Odd sizes give a glyph a true middle pixel: 6 becomes 5, whose middle is 3. Zero becomes -1, so
// callers apply a minimum afterwards.
int LowerWhenEven(int v) { return v % 2 == 0 ? v - 1 : v; }

}  // namespace

double UnitPoints(int mappingUnits) {
  return mappingUnits == kInches ? 72.0 : mappingUnits == kCentimetres ? kPointsPerCentimetre : 12.0;
}

int RulerSubdivision(int mappingUnits, double unitPixels) {
  // Finest first. An inch of 20 pixels fails at 8 parts (2.5 pixels each) and gets 4 (5 pixels
  // each).
  for (int parts : {8, 4, 2, 1}) {
    if (parts == 8 && mappingUnits != kInches) continue;
    if (unitPixels / parts > kTickRoom) return parts;
  }
  return 0;
}

int SubdivisionTickLength(int k, int subdivision, int thickness) {
  // Testing for 1 or less first keeps the divisions by subdivision and by its half away from zero.
  // With 8 parts and thickness 20, tick 8 is 5 long, tick 4 is 4, tick 2 is 3 and tick 1 is 2.
  if (subdivision <= 1 || k % subdivision == 0) return thickness / 4;
  if (k % (subdivision / 2) == 0) return thickness / 5;
  if (subdivision == 8 && k % 2 == 1) return thickness / 7;
  return thickness / 6;
}

int RulerLabelStep(int mappingUnits, double unitPixels, int room, double extentUnits) {
  // Written as negations so that NaN is refused as well.
  if (!(unitPixels > 0) || !(extentUnits >= 1)) return 0;
  const StepList& list = StepsOf(mappingUnits);
  int step = 0;
  for (size_t i = 0;; ++i) {
    step = i < list.steps.size() ? list.steps[i] : step + list.growth;
    if (step > extentUnits) return 0;
    // With inches of 20 pixels and a room of 50, steps 1 and 2 span 20 and 40, and 3 spans 60, so
    // 3 is the answer.
    if (step * unitPixels > room) return step;
  }
}

GlyphCell RulerGlyphCell(int thickness) {
  // A thickness of 20 gives a third of 6 and a cell 3 wide and 5 high with a gap of 2.
  const int third = thickness / 3;
  GlyphCell cell;
  cell.width = std::max(LowerWhenEven(static_cast<int>(std::lround(third * 0.5))), 3);
  cell.height = std::max(LowerWhenEven(third), 5);
  cell.gap = std::max(2, cell.width / 4);
  return cell;
}

StrokeGlyph RulerGlyph(char c, const GlyphCell& cell) {
  // Glyph coordinates start at 1, not 0, and mx and my are the middle column and row.
  const int w = cell.width, h = cell.height, mx = (w + 1) / 2, my = (h + 1) / 2;
  switch (c) {
    case '-': return {{{1, my}, {mx, my}}, mx};
    case '.': return {{{1, h}, {mx, h}}, mx};
    case '0': return {{{w, 1}, {1, 1}, {1, h}, {w, h}, {w, 1}}, w};
    case '1': return {{{1, 1}, {1, h}}, 1};
    case '2': return {{{1, 1}, {w, 1}, {w, my}, {1, my}, {1, h}, {w, h}}, w};
    case '3': return {{{1, 1}, {w, 1}, {w, my}, {1, my}, {w, my}, {w, h}, {1, h}}, w};
    case '4': return {{{1, 1}, {1, my}, {w, my}, {w, 1}, {w, h}}, w};
    case '5': return {{{w, 1}, {1, 1}, {1, my}, {w, my}, {w, h}, {1, h}}, w};
    case '6': return {{{w, 1}, {1, 1}, {1, h}, {w, h}, {w, my}, {1, my}}, w};
    case '7': return {{{1, 1}, {w, 1}, {mx, h}}, w};
    case '8': return {{{1, my}, {1, 1}, {w, 1}, {w, my}, {1, my}, {1, h}, {w, h}, {w, my}, {1, my}}, w};
    case '9': return {{{w, my}, {w, 1}, {1, 1}, {1, my}, {w, my}, {w, h}, {1, h}}, w};
    default: return {};
  }
}

int RulerLabelWidth(const std::string& label, const GlyphCell& cell) {
  int width = 0;
  for (char c : label) width += RulerGlyph(c, cell).advance;
  // Gaps stand only between characters: "12" in a 3 by 5 cell with gap 2 is 1 + 3 + 2 = 6 wide.
  // The maximum keeps an empty label at 0.
  return width + cell.gap * std::max(static_cast<int>(label.size()) - 1, 0);
}

void DrawRulerLabel(HDC dc, const std::string& label, int centreX, int centreY, const GlyphCell& cell) {
  // Since glyph points start at 1, a label 6 wide centred on 50 starts from 47 and covers columns
  // 48 to 53.
  int x = centreX - RulerLabelWidth(label, cell) / 2;
  const int top = centreY - (cell.height + cell.gap) / 2;
  for (char c : label) {
    const StrokeGlyph glyph = RulerGlyph(c, cell);
    std::vector<POINT> points = glyph.points;
    for (POINT& p : points) p = {x + p.x, top + p.y};
    if (!points.empty()) {
      Polyline(dc, points.data(), static_cast<int>(points.size()));
      // A line leaves out its last pixel; the polyline's is set to the line's colour.
      SetPixel(dc, points.back().x, points.back().y, GetPixel(dc, points.front().x, points.front().y));
    }
    x += glyph.advance + cell.gap;
  }
}

namespace {

// A tick of len pixels at position p along the ruler, from its inner edge inwards.
void Tick(HDC dc, const RulerSetup& r, int p, int len) {
  // LineTo leaves out its end point, so exactly len pixels are drawn, beginning at thickness - 1.
  if (r.horizontal) {
    MoveTo(dc, p, r.thickness - 1);
    LineTo(dc, p, r.thickness - 1 - len);
  } else {
    MoveTo(dc, r.thickness - 1, p);
    LineTo(dc, r.thickness - 1 - len, p);
  }
}

int At(const RulerSetup& r, double units) { return static_cast<int>(std::lround(r.origin + units * r.unitPixels)); }

bool OnRuler(const RulerSetup& r, int p) { return p >= 0 && p < r.length; }

void DrawSubdivisions(HDC dc, const RulerSetup& r) {
  const int parts = RulerSubdivision(r.mappingUnits, r.unitPixels);
  if (parts == 0) return;
  // The small addition saves the last tick when rounding leaves the product just short, such as
  // 67.9999999999 for 68.
  const int last = static_cast<int>(std::floor(r.extentUnits * parts + 1e-9));
  // Only the ticks that land on the ruler are visited.
  const int first = std::max(1, static_cast<int>(std::floor(-r.origin / r.unitPixels * parts)));
  const int end = std::min(last, static_cast<int>(std::ceil((r.length - r.origin) / r.unitPixels * parts)));
  for (int k = first; k <= end; ++k) {
    const int p = At(r, static_cast<double>(k) / parts);
    // Rounding first down and end up can take in a tick just off either end, so each position is
    // still checked.
    if (OnRuler(r, p)) Tick(dc, r, p, SubdivisionTickLength(k, parts, r.thickness));
  }
}

void DrawLabels(HDC dc, const RulerSetup& r) {
  const GlyphCell cell = RulerGlyphCell(r.thickness);
  const int widest = static_cast<int>(std::floor(r.extentUnits));
  // Along a horizontal ruler the widest number must fit; on a vertical one the labels are stacked,
  // so only their height matters.
  const int room = r.horizontal ? RulerLabelWidth(std::to_string(widest), cell) + cell.gap : cell.height + cell.gap;
  const int step = RulerLabelStep(r.mappingUnits, r.unitPixels, room, r.extentUnits);
  if (step == 0) return;
  const int middle = r.thickness / 2;
  // Rounded down to the step before the ruler's start, so that a label partly scrolled out is
  // still drawn. The page's edge itself, 0, gets no label.
  const int first = std::max(1, static_cast<int>(std::floor(-r.origin / r.unitPixels / step)));
  for (int n = first * step; n <= widest; n += step) {
    const int p = At(r, n);
    // Goes on for one thickness past the end, since a label centred there may still reach back
    // onto the ruler.
    if (p - r.thickness > r.length) break;
    Tick(dc, r, p, r.thickness / 3);
    const std::string label = std::to_string(n);
    if (r.horizontal)
      DrawRulerLabel(dc, label, p - 1, middle, cell);
    else
      DrawRulerLabel(dc, label, middle, p - 1, cell);
  }
}

}  // namespace

void PaintRuler(HDC dc, const RulerSetup& r) {
  const int width = r.horizontal ? r.length : r.thickness;
  const int height = r.horizontal ? r.thickness : r.length;
  const HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  const HGDIOBJ brush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
  Rectangle(dc, 0, 0, width, height);
  // The drawing divides by unitPixels and converts positions to int, so without a usable scale and
  // origin only the bar is painted.
  if (r.unitPixels > 0 && std::isfinite(r.origin)) {
    DrawSubdivisions(dc, r);
    DrawLabels(dc, r);
  }
  // The device context gets its own brush and pen back; the stock objects need no deleting.
  SelectObject(dc, brush);
  SelectObject(dc, pen);
}

void InvertRulerMarker(HDC dc, bool horizontal, int position, int length, int thickness) {
  if (position < 0 || position >= length) return;
  // R2_NOT inverts the pixels beneath, so a second call with the same arguments restores them.
  const int previous = SetROP2(dc, R2_NOT);
  const int reach = thickness / 3;
  if (horizontal) {
    MoveTo(dc, position, thickness - 1);
    LineTo(dc, position, thickness - 1 - reach);
  } else {
    MoveTo(dc, thickness - 1, position);
    LineTo(dc, thickness - 1 - reach, position);
  }
  SetROP2(dc, previous);
}

}  // namespace editor
