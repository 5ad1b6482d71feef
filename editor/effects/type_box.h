// TYPEBOX ("Select Font"): the font, the text and the glyph geometry of a text effect,
// with a sample of "Abc" drawn as DrawGlyph would set it.
#pragma once

#include <string>

#include "effects/glyphs.h"
#include "framework/block_fields.h"
#include "plat/user.h"

namespace editor {

struct TypeBoxParams {
  std::string font;
  std::string text;
  GlyphShape shape;
};

// The four bars: their value bounds and steps; Skew and Rotate step 10 times finer at
// "High" resolution.
enum class TypeValue { ScaleY, SkewX, SkewY, Rotate };
// The value after one scroll message: line and page steps clamped to the bounds, the
// thumb at position / 10, other codes nothing.
double StepTypeValue(TypeValue which, double value, plat::WORD code, int position, bool high);
// One decimal, no blanks.
std::string TypeValueText(double value);

// What TYPEBOX shares with the other text dialogs: the font combo filled from the
// engine's font directory with font (else the context's current font) chosen, an item's
// text of at most limit characters.
void FillFontCombo(plat::HWND dialog, int combo, const std::string& font, int16_t ctx);
// The combo's chosen font into font; false when none is chosen.
bool ChosenFont(plat::HWND dialog, int combo, std::string& font);
std::string DialogItemText(plat::HWND dialog, int id, int limit);

// Runs the dialog on the effect header: 1 and the font, text and four values written
// back on OK, 2 and the block untouched on Cancel.
int RunTypeBox(plat::HWND owner, BlockBytes effect);

// The window procedure of "GyTypeSampleClass".
plat::LRESULT TypeSampleProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

}  // namespace editor
