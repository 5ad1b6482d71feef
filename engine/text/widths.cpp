// Text widths: from the measuring device's extent (fast) or from the characters'
// advances and outlines, and fitting a font to a width.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/flatten.h"
#include "core/output.h"
#include "core/path.h"
#include "text/font_list.h"
#include "text/glyph.h"

namespace vx {

namespace {

// The extent of the text in the measuring device and the level's width matrix; false
// for a level without an outline font.
bool MeasureFast(int16_t ctx, const char* text, int16_t length, plat::SIZE* extent, VxMat3* widthMatrix) {
  EngineContext* c = ContextOf(ctx);
  if (!c || !IsOutlineFontKind(c->current().FontKind)) return false;
  const TextRun run = MakeTextRun(text, length);
  if (!PaintOrRunShort(ctx, [&] { *extent = GlyphExtent(*c, run.chars, run.length); })) return false;
  *widthMatrix = WidthMatrix(c->current());
  return true;
}

struct VerticalSpan {
  double bottom = std::numeric_limits<double>::infinity();
  double top = -std::numeric_limits<double>::infinity();

  void add(double y) {
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  double height() const { return top >= bottom ? std::fabs(top - bottom) : 0; }
};

// Widens the span by the user-space heights of the flattened current path.
void AddFlattenedPath(EngineContext& c, VerticalSpan& span) {
  const VxMat3 inverse = InverseOrSelf(c.current().CTM.M);
  Path(c).forEachFlattened([&](const PathElement& e) {
    for (int i = 0; i < PointCount(e.kind); ++i) span.add(Transform(inverse, e.points[i]).y);
  });
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_FASTSTRINGWIDTH(int16_t ctx, const char* text, int16_t length, double* width) {
  plat::SIZE extent;
  VxMat3 m;
  if (MeasureFast(ctx, text, length, &extent, &m)) *width = TransformDistance(m, {static_cast<double>(extent.cx), 0}).x;
}

void VX_FASTSTRINGWIDTHHEIGHT(int16_t ctx, const char* text, int16_t length, double* width, double* height) {
  plat::SIZE extent;
  VxMat3 m;
  if (!MeasureFast(ctx, text, length, &extent, &m)) return;
  const Point p = TransformDistance(m, {static_cast<double>(extent.cx), static_cast<double>(extent.cy)});
  *width = p.x;
  *height = p.y;
}

void VX_STRINGWIDTH(int16_t ctx, const char* text, int16_t length, double* width, double* height) {
  EngineContext* c = ContextOf(ctx);
  if (!c || VX_GSAVE(ctx) != VX_OK) return;
  const GState& g = c->current();
  const Point o = g.hasCurrentPoint() ? CurrentUserPoint(g) : Point{};
  VX_NEWPATH(ctx);
  const TextRun run = MakeTextRun(text, length);
  double advance = 0;
  VerticalSpan span;
  const bool measured = PaintOrRunShort(ctx, [&] {
    for (int i = 0; i < run.length; ++i) {
      advance += AppendCharOutline(ctx, *c, run.chars[i], {o.x + advance, o.y});
      AddFlattenedPath(*c, span);
      VX_NEWPATH(ctx);
    }
  });
  VX_GRESTORE(ctx);
  if (!measured) return;
  *width = advance;
  *height = span.height();
}

void VX_SCALEFONTTOFIT(int16_t ctx, const char* text, int16_t textLength, const char* fontName, int16_t fontNameLength,
                       double width, double* size) {
  if (!ContextOf(ctx)) return;
  const auto nameLength = std::clamp<int16_t>(fontNameLength, 0, static_cast<int16_t>(kFontNameLimit - 1));
  VX_FINDFONTSETFONT(ctx, fontName, nameLength);
  VX_MAKEFONT(ctx, 1000, 0, 0, 1000, 0, 0, nullptr);
  double w = 0;
  VX_FASTSTRINGWIDTH(ctx, text, textLength, &w);
  VX_FINDFONTSETFONT(ctx, fontName, nameLength);
  // A text of no width cannot be fitted: the font stays at size 1.
  if (w == 0) {
    *size = 1;
    return;
  }
  const double s = width / w * 1000;
  VX_MAKEFONT(ctx, s, 0, 0, s, 0, 0, nullptr);
  *size = s;
}

void VX_RESCALEFONTTOFIT(int16_t ctx, const char* text, int16_t length, double width) {
  double w = 0;
  VX_FASTSTRINGWIDTH(ctx, text, length, &w);
  if (w != 0) VX_SCALEFONT(ctx, width / w);
}

}  // extern "C"
