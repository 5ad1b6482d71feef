/*
 * Draws text one character at a time with the object's fill and stroke, and sets a string along
 * the current path. SetTextAlongPath fits the font to the path's length, then has the engine walk
 * the path and call PlaceGlyph, which draws through DrawGlyph and reports how far along the next
 * centre lies. TextRun and its EffectRun carry the glyph index, offset and string box from call to
 * call, so StartTextRun must come first. A patterned fill over the whole string takes two walks,
 * one to measure and one to paint.
 */
#include "effects/glyphs.h"

#include "effects/effect_header.h"
#include "framework/colors.h"
#include "framework/common_fields.h"
#include "framework/geometry.h"
#include "framework/stored_values.h"

namespace editor {

namespace {

using namespace effect_field;

constexpr double kShortestPath = 1e-7;
constexpr int16_t kNonZeroWinding = 2;

enum class Paint { None, Plain, Patterned };

Paint PaintOf(bool present, ConstBlockBytes block) {
  if (!present) return Paint::None;
  return IsPatterned(block) ? Paint::Patterned : Paint::Plain;
}

int16_t Length(const std::string& s) { return static_cast<int16_t>(s.size()); }

// Appends the outline of character glyphIndex set in the glyph matrix, starting at (x, y).
void AppendGlyph(const TextRun& t, double x, double y) {
  const int16_t ctx = t.run.target.ctx;
  VX_MOVETO(ctx, x, y);
  VX_CHARPATH(ctx, &t.text[static_cast<size_t>(t.run.glyphIndex - 1)], 1, 0);
}

void DrawShadow(const TextRun& t) {
  const RenderTarget& target = t.run.target;
  VX_SETGRAY(target.ctx, 0.0, 0);
  // The copy starts where the glyph will, moved by the offset: with horizontal 10 and glyphOffset
  // 4 it starts at x = 6 and the glyph at -4.
  AppendGlyph(t, t.shadow->horizontal - t.run.glyphOffset, t.shadow->vertical);
  if (t.run.drawMode == kDrawModeOutline) {
    VX_SETLINEWIDTH(target.ctx, 0);
    VX_STROKE(target.ctx, target.dc);
  } else {
    VX_FILL(target.ctx, target.dc);
  }
  VX_NEWPATH(target.ctx);
}

void UniteIntoStringBox(TextRun& t, const RealRect& glyph) {
  EffectRun& run = t.run;
  // The first glyph replaces the box, so neither the zeros from StartTextRun nor the box of an
  // earlier walk is united into it.
  if (run.glyphIndex == 1)
    run.stringBox = glyph;
  else
    VX_PS_UNIONRRECT(&run.stringBox, &glyph, &run.stringBox);
}

// The patterned fill inside the glyph: over the glyph's own box (Clip To Char) or over
// the string's box (Clip To String). The restore brings the glyph path back.
void FillClipped(const TextRun& t) {
  const RenderTarget& target = t.run.target;
  BoxCorners corners{};
  if (t.clipToChar) {
    double llx = 0, lly = 0, urx = 0, ury = 0;
    VX_PATHBBOX(target.ctx, &llx, &lly, &urx, &ury);
    corners = CornersOfBox(llx, lly, urx, ury);
  } else {
    const RealRect& box = t.run.stringBox;
    // Where device y runs against user space, the first corner takes box.top and the second
    // box.bottom; x swaps in the same way.
    corners = DeviceBoxCorners(target.ctx, t.deviceFlipsX ? box.right : box.left,
                               t.deviceFlipsY ? box.top : box.bottom, t.deviceFlipsX ? box.left : box.right,
                               t.deviceFlipsY ? box.bottom : box.top);
  }
  // Without a saved state the clip could not be undone, so the fill is left out; the path stays
  // for the stroke.
  if (VX_GSAVE(target.ctx) != 0) return;
  VX_CLIP(target.ctx);
  VX_NEWPATH(target.ctx);
  t.run.fill(target, corners, true, t.run.fillBlock);
  VX_GRESTORE(target.ctx);
}

void FillAndStrokePlain(const RenderTarget& target, ConstBlockBytes fill, ConstBlockBytes stroke) {
  const PlainStroke line = ReadPlainStroke(stroke);
  // The fill colour goes in as the current colour and the stroke colour as separate components, so
  // one call can paint both.
  SetStoredColor(target.ctx, ReadPlainFillColor(fill));
  VX_SETLINEWIDTH(target.ctx, line.width);
  const ColorStruct& c = line.color;
  VX_FILL_STROKE(target.ctx, target.dc, kNonZeroWinding, c.c1, c.c2, c.c3, c.c4, c.model,
                 c.range == kRange255 ? 1 : 0, 1);
}

// The glyph path painted with the object's fill and stroke, plain or patterned.
void PaintGlyph(const TextRun& t) {
  const EffectRun& run = t.run;
  const RenderTarget& target = run.target;
  const Paint fill = PaintOf(run.fill != nullptr, run.fillBlock);
  const Paint stroke = PaintOf(run.stroke != nullptr, run.strokeBlock);
  if (fill == Paint::Plain) {
    if (stroke == Paint::Plain) return FillAndStrokePlain(target, run.fillBlock, run.strokeBlock);
    SetStoredColor(target.ctx, ReadPlainFillColor(run.fillBlock));
    if (stroke == Paint::None) return VX_FILL(target.ctx, target.dc);
    // Only a patterned stroke gets this far, and it still needs the path after the fill.
    VX_FILL_KEEPPATH(target.ctx, target.dc, kNonZeroWinding);
  } else if (fill == Paint::Patterned) {
    FillClipped(t);
    if (stroke == Paint::None) return VX_NEWPATH(target.ctx);
  }
  if (stroke == Paint::Plain) StrokePlainLine(target, ReadPlainStroke(run.strokeBlock), true);
  if (stroke == Paint::Patterned) run.stroke(target, true, run.strokeBlock);
}

void PlaceGlyph(int16_t ctx, double* distance, int16_t* goOn, double, double, double, intptr_t data) {
  TextRun& t = *reinterpret_cast<TextRun*>(data);
  // DrawGlyph has already moved glyphIndex on when the length is tested, so the character read
  // below is the next one to set.
  DrawGlyph(t);
  if (t.run.glyphIndex > Length(t.text)) {
    *goOn = 0;
    return;
  }
  *goOn = 1;
  // Neighbouring centres lie half of one advance plus half of the next apart: widths 10 and 6,
  // with the first centre at 5, put the second at 5 + 5 + 3 = 13.
  const double half = HalfAdvance(ctx, t.text[static_cast<size_t>(t.run.glyphIndex - 1)]);
  *distance += t.run.glyphOffset + half;
  t.run.glyphOffset = half;
}

// Rewinds the index and the offset, so that the painting walk starts exactly as the measuring one
// did.
void WalkGlyphs(TextRun& t, double firstHalf, bool measuring) {
  t.run.measurePass = measuring;
  t.run.glyphIndex = 1;
  t.run.glyphOffset = firstHalf;
  VX_TANGENTATPTINPATH(t.run.target.ctx, firstHalf, 1, PlaceGlyph, reinterpret_cast<intptr_t>(&t));
}

}  // namespace

GlyphShape ReadGlyphShape(ConstBlockBytes effect) {
  // A skew follows the tangent of its angle, which has no finite value at 90 degrees, so 89 is the
  // limit.
  constexpr double kMaxSkew = 89.0;
  return {DrawableReal(ReadReal(effect, kScaleY), 0.1, 10.0),
          DrawableReal(ReadReal(effect, kSkewX), -kMaxSkew, kMaxSkew),
          DrawableReal(ReadReal(effect, kSkewY), -kMaxSkew, kMaxSkew),
          DrawableReal(ReadReal(effect, kRotate), 0.0, 360.0)};
}

Matrix ShapedFontMatrix(int16_t ctx, const Matrix& font, const GlyphShape& shape) {
  // Scaling, skewing and rotating do not commute, so the order of the steps is part of the result.
  Matrix m = font, step{};
  VX_SCALE(ctx, 1, shape.scaleY, &step);
  VX_CONCATMATRIX(&m, &step, &m);
  VX_SKEWX(ctx, shape.skewX, &step);
  VX_CONCATMATRIX(&m, &step, &m);
  VX_SKEWY(ctx, shape.skewY, &step);
  VX_CONCATMATRIX(&m, &step, &m);
  VX_ROTATE(ctx, shape.rotate, &step);
  VX_CONCATMATRIX(&m, &step, &m);
  return m;
}

TextRun StartTextRun(EffectRun& run, const ShadowOffset* shadow) {
  run.stringBox = RealRect{};
  run.measurePass = false;
  run.glyphIndex = 1;
  run.glyphOffset = 0;
  TextRun t{run, ReadText(run.effect, kText), ReadText(run.effect, kEffectFont), ReadGlyphShape(run.effect),
            ReadByte(run.effect, kClipToChar) == 1, shadow};
  double dx = 0, dy = 0, unused = 0;
  // The unit vectors are transformed as distances, so the origin plays no part: a screen whose y
  // runs down turns (0, 1) into a negative dy.
  VX_DTRANSFORM(run.target.ctx, 1, 0, &dx, &unused, nullptr);
  VX_DTRANSFORM(run.target.ctx, 0, 1, &unused, &dy, nullptr);
  t.deviceFlipsX = dx < 0;
  t.deviceFlipsY = dy < 0;
  return t;
}

bool MeasurePassNeeded(const TextRun& t) { return t.run.fill && IsPatterned(t.run.fillBlock) && !t.clipToChar; }

double HalfAdvance(int16_t ctx, char c) {
  double width = 0;
  VX_FASTSTRINGWIDTH(ctx, &c, 1, &width);
  return width / 2;
}

void DrawGlyph(TextRun& t) {
  EffectRun& run = t.run;
  const int16_t ctx = run.target.ctx;
  // An index out of range returns without moving on, which also covers empty text.
  if (run.glyphIndex < 1 || run.glyphIndex > Length(t.text)) return;
  Matrix font{};
  VX_CURRENTFONTMATRIX(ctx, &font);
  const Matrix shaped = ShapedFontMatrix(ctx, font, t.shape);
  VX_SETFONTMATRIX(ctx, &shaped);
  // Painted first and in the shaped font, so the shadow has the glyph's shape and lies under it.
  if (t.shadow && !run.measurePass) DrawShadow(t);
  VX_NEWPATH(ctx);
  AppendGlyph(t, -run.glyphOffset, 0);
  // Puts the unshaped matrix back, so that HalfAdvance measures the plain advance and the next
  // glyph is not shaped on top of this one.
  VX_SETFONTMATRIX(ctx, &font);

  const RealRect box = CurrentDeviceBox(ctx);
  // In the walk that follows a measuring one the box is already complete and must not be started
  // again at glyph 1.
  if (run.measurePass || !MeasurePassNeeded(t)) UniteIntoStringBox(t, box);
  // A glyph outside the clip rectangle loses only its own painting; its index is still counted, so
  // the walk goes on.
  if (!run.measurePass && (run.target.printing || MeetsClipRect(ctx, box))) PaintGlyph(t);
  VX_NEWPATH(ctx);
  ++run.glyphIndex;
}

void SetTextAlongPath(EffectRun& run, const ShadowOffset* shadow) {
  TextRun t = StartTextRun(run, shadow);
  const int16_t ctx = run.target.ctx;
  double length = 0;
  VX_PATHDISTANCE(ctx, &length);
  // The negated comparison also catches a length that is not a number.
  if (t.text.empty() || (!run.fill && !run.stroke) || !(length >= kShortestPath)) {
    // With nothing to set, the path's own box stands in for the string's.
    run.stringBox = CurrentDeviceBox(ctx);
    VX_NEWPATH(ctx);
    return;
  }
  double size = 0;
  VX_SCALEFONTTOFIT(ctx, t.text.data(), Length(t.text), t.font.data(), Length(t.font), length, &size);
  // Measured only now, because the advance depends on the font just fitted.
  const double firstHalf = HalfAdvance(ctx, t.text[0]);
  if (MeasurePassNeeded(t)) WalkGlyphs(t, firstHalf, true);
  WalkGlyphs(t, firstHalf, false);
  VX_NEWPATH(ctx);
}

}  // namespace editor
