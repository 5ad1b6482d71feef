// Text that the views draw themselves (the menu bar), without the toolkit's font
// database: fontconfig's sans-serif catalog font at a pixel size, its characters
// rendered by FreeType with the font's own hinting and blended into 32-bit pixels.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

struct ViewFont;

struct ViewFontMetrics {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below it
  int underline = 1;  // rows from the baseline down to the underline
};

// Pixels 0x00RRGGBB, rows top-down, stride in pixels.
struct ViewPixels {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};

// The font at pixelSize pixels per em; null when there is no font to use.
std::shared_ptr<ViewFont> OpenViewFont(int pixelSize);
ViewFontMetrics ViewMetrics(const ViewFont& font);
// A character's advance in whole pixels (the font's missing glyph for one it lacks).
int ViewAdvance(ViewFont& font, char32_t c);
// Blends the character in colour (0xRRGGBB) with its origin at (x, baseline), clipped
// to the pixels; returns its advance.
int DrawViewCharacter(ViewFont& font, char32_t c, int x, int baseline, uint32_t colour, const ViewPixels& target);

}  // namespace plat
