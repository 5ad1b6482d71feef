// Characters as outlines: the advance of a character and the outline of one appended
// to the current path, from TrueType through the measuring device or from ATM.
#pragma once

#include <cstdint>

#include "core/context.h"
#include "plat/fonts.h"

namespace vx {

// The largest TrueType outline that is used (the size of the glyph buffer's share).
constexpr uint32_t kGlyphOutlineLimit = 32768;

// The characters of an export's text; a negative length (or no text) counts as 0.
struct TextRun {
  const uint8_t* chars;
  int length;
};
TextRun MakeTextRun(const char* text, int16_t length);

// Glyph space to user space for widths: FontMatrix, times AspectMatrix for ATM fonts.
VxMat3 WidthMatrix(const GState& g);

// The measuring device's extent of the characters, in glyph units.
plat::SIZE GlyphExtent(const EngineContext& c, const uint8_t* text, int count);

// Appends the outline of ch placed at the user point origin and returns its advance
// along the user x axis (0 for a level without an outline font). A character without
// an outline (a blank, or one whose outline cannot be had) adds a moveto to the point
// after it, origin + (advance, 0), which the next character's first moveto replaces.
double AppendCharOutline(int16_t ctx, EngineContext& c, uint8_t ch, Point origin);

struct StrikeGlyph;
// AppendCharOutline of a character of the current level's strike (text/glyph_cache.h).
double AppendStrikeCharacter(EngineContext& c, const StrikeGlyph& glyph, Point origin);

}  // namespace vx
