// What the text effects share: one glyph drawn with the object's fill and stroke under
// the clipping option, and the walk that sets the text along the current path.
#pragma once

#include <cstdint>
#include <string>

#include "framework/block_fields.h"
#include "framework/type_rows.h"
#include "vxcore.h"

namespace editor {

// The glyph geometry of the header, limited to the type dialog's ranges.
struct GlyphShape {
  double scaleY = 1, skewX = 0, skewY = 0, rotate = 0;
};
GlyphShape ReadGlyphShape(ConstBlockBytes effect);
// font × scale(1, ScaleY) × skew-x × skew-y × rotation: the matrix every glyph is set in.
Matrix ShapedFontMatrix(int16_t ctx, const Matrix& font, const GlyphShape& shape);

// DropShadow's black copy, moved along and across the glyph's baseline.
struct ShadowOffset {
  double horizontal = 0, vertical = 0;
};

// One text effect's rendering. The characters are a copy: the block is only read.
struct TextRun {
  EffectRun& run;
  std::string text;  // what DrawGlyph sets; Spiral puts one character at a time here
  std::string font;
  GlyphShape shape;
  bool clipToChar = true;
  const ShadowOffset* shadow = nullptr;
  // Whether device x and y run against the object's user space: the string's device
  // box is turned back so that its first corner is the lower left one on every output.
  bool deviceFlipsX = false, deviceFlipsY = false;
};

// The run-time fields reset and the header's text settings read.
TextRun StartTextRun(EffectRun& run, const ShadowOffset* shadow);
// A patterned fill laid over the whole string needs the string's box before any glyph.
bool MeasurePassNeeded(const TextRun& t);
// Half the advance of one character in the current font.
double HalfAdvance(int16_t ctx, char c);
// Draws character glyphIndex (from 1) of the text with its centre at the current origin,
// its start at x = -glyphOffset, and moves glyphIndex on.
void DrawGlyph(TextRun& t);

// The Headline and DropShadow renderer: the text along the current path, scaled to its
// length, the path consumed.
void SetTextAlongPath(EffectRun& run, const ShadowOffset* shadow);

}  // namespace editor
