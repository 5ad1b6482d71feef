// The text operators: character outlines into the current path, and the show family
// that paints every character as a filled or stroked path.
#include <cmath>

#include "core/output.h"
#include "core/path.h"
#include "core/raster_paint.h"
#include "text/glyph.h"
#include "text/glyph_cache.h"
#include "plat/gdi.h"

namespace vx {

namespace {

// The extra displacement of the show variants.
struct Spacing {
  Point perCharacter;  // (ax, ay) added once per character before the current one
  Point perMatch;      // (cx, cy) added at every occurrence of match, the current one included
  int match = -1;      // a character 0..255, or -1 for none
};

Point Displacement(const Spacing& s, int index, int matches) {
  return {index * s.perCharacter.x + matches * s.perMatch.x, index * s.perCharacter.y + matches * s.perMatch.y};
}

// The line width of outlined characters: FontStrokeWidth through the font's scale.
double OutlineStrokeWidth(const GState& g) {
  const Point up = TransformDistance(g.FontMatrix.S, {0, 1});
  const Point across = TransformDistance(g.FontMatrix.S, {1, 0});
  return g.FontStrokeWidth * (std::hypot(up.x, up.y) + std::hypot(across.x, across.y)) / 2;
}

// Fills a character of the strike at the user point as VX_FILL of its outline in the
// path would, with dc holding the fill's brush: its spans there, or its polygons
// through the clip path. A character the path store could not hold whole goes through
// the path, as it always did.
void FillCharacter(EngineContext& c, plat::HDC dc, Strike& strike, StrikeGlyph& glyph, Point at, const PaintJob& job) {
  if (!glyph.paints) return;
  const GState& g = c.current();
  if (!PointElementFits(g.PathEnd, glyph.storedBytes + ElementCost(kCurveTo))) {
    AppendStrikeCharacter(c, glyph, at);
    VX_FILL(c.Handle, dc);
    return;
  }
  const GlyphPlacement& placed = PlaceGlyph(c, strike, glyph, at);
  if (g.ClipEnd != g.ClipStart) {
    PaintPolygons(c, dc, placed.polygons, job);
    return;
  }
  c.LastPolygonBox = placed.box;
  if (!placed.polygons.empty() && !plat::PaintPolygonSpans(dc, placed.spans, 0, 0)) FillPolygons(dc, placed.polygons);
}

// Paints the characters one by one from the current point inside a saved graphics
// state, then moves the current point past them; the path is kept. Nothing happens
// without a current point or when the state cannot be saved.
void Show(int16_t ctx, plat::HDC dc, TextRun text, const Spacing& spacing) {
  EngineContext* c = ContextOf(ctx);
  if (!c || !c->current().hasCurrentPoint() || VX_GSAVE(ctx) != VX_OK) return;
  const bool filled = c->current().FontPaintType == 1;
  if (!filled) VX_SETLINEWIDTH(ctx, OutlineStrokeWidth(c->current()));
  const Point o = CurrentUserPoint(c->current());
  VX_NEWPATH(ctx);
  double advance = 0;
  Point displacement;
  int matches = 0;
  const bool shown = PaintOrRunShort(ctx, [&] {
    // Filled TrueType characters on the raster device are painted from the strike.
    Strike* strike = filled && c->Output == &kRasterOutput ? CurrentStrike(*c) : nullptr;
    const PaintJob job = strike ? FillJob(c->current(), VX_RULE_WINDING) : PaintJob{};
    const auto paint = [&] {
      for (int i = 0; i < text.length; ++i) {
        const uint8_t ch = text.chars[i];
        matches += ch == spacing.match;
        displacement = Displacement(spacing, i, matches);
        const Point at{o.x + advance + displacement.x, o.y + displacement.y};
        if (strike) {
          StrikeGlyph& glyph = StrikeCharacter(*c, *strike, ch);
          PaintOrRunShort(ctx, [&] { FillCharacter(*c, dc, *strike, glyph, at, job); });
          advance += glyph.advance;
          continue;
        }
        advance += AppendCharOutline(ctx, *c, ch, at);
        if (filled) {
          VX_FILL(ctx, dc);
        } else {
          VX_STROKE(ctx, dc);
        }
      }
    };
    if (strike) {
      WithFillObjects(dc, job, paint);
    } else {
      paint();
    }
  });
  VX_GRESTORE(ctx);
  if (shown) MoveCurrentUserPoint(*c, {o.x + advance + displacement.x, o.y + displacement.y});
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_CHARPATH(int16_t ctx, const char* text, int16_t length, int16_t) {
  EngineContext* c = ContextOf(ctx);
  const TextRun run = MakeTextRun(text, length);
  if (!c || !c->current().hasCurrentPoint() || run.length == 0) return;
  const Point o = CurrentUserPoint(c->current());
  const PathMark before = Path(*c).mark();
  // The characters' own first moveto takes the place of a trailing one.
  if (Path(*c).lastKind() == kMoveTo) Path(*c).dropTrailingMoveTo();
  double advance = 0;
  // Memory that runs out leaves the path as it was.
  if (!PaintOrRunShort(ctx, [&] {
        for (int i = 0; i < run.length; ++i) advance += AppendCharOutline(ctx, *c, run.chars[i], {o.x + advance, o.y});
      })) {
    Path(*c).rewind(before);
    return;
  }
  MoveCurrentUserPoint(*c, {o.x + advance, o.y});
}

void VX_SHOW(int16_t ctx, plat::HDC dc, const char* text, int16_t length) {
  Show(ctx, dc, MakeTextRun(text, length), {});
}

void VX_ASHOW(int16_t ctx, plat::HDC dc, double ax, double ay, const char* text, int16_t length) {
  Show(ctx, dc, MakeTextRun(text, length), {{ax, ay}, {}, -1});
}

void VX_WIDTHSHOW(int16_t ctx, plat::HDC dc, double cx, double cy, int16_t ch, const char* text, int16_t length) {
  Show(ctx, dc, MakeTextRun(text, length), {{}, {cx, cy}, ch & 0xFF});
}

void VX_AWIDTHSHOW(int16_t ctx, plat::HDC dc, double cx, double cy, int16_t ch, double ax, double ay, const char* text,
                   int16_t length) {
  Show(ctx, dc, MakeTextRun(text, length), {{ax, ay}, {cx, cy}, ch & 0xFF});
}

void VX_KSHOW(int16_t ctx, plat::HDC dc, const char* text, int16_t length, VxKshowProc proc, intptr_t data) {
  const GState* g = CurrentGState(ctx);
  const TextRun run = MakeTextRun(text, length);
  if (!g || !g->hasCurrentPoint() || run.length == 0) return;
  VX_SHOW(ctx, dc, text, 1);
  for (int i = 1; i < run.length; ++i) {
    if (proc) proc(ctx, run.chars[i - 1], run.chars[i], data);
    VX_SHOW(ctx, dc, text + i, 1);
  }
}

}  // extern "C"
