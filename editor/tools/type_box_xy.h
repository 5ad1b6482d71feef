// TYPEBOXXY: the font, the text and the glyph geometry CharPath sets its characters in,
// with a sample of the text drawn with them.
#pragma once

#include <string>

#include "plat/user.h"
#include "vxcore.h"

namespace editor {

struct TypeBoxXYParams {
  std::string font;
  std::string text;
  double width = 144;  // points
  double height = 144;
  double skewX = 0;  // degrees
  double skewY = 0;
  double rotate = 0;
};

// The five bars' values: their bounds and steps; the angles step 10 times finer at
// "High" resolution.
enum class XYValue { Width, Height, SkewX, SkewY, Rotate };
// The value after one scroll message: line and page steps clamped to the bounds, the
// thumb at its position (tenths for the angles), other codes nothing.
double StepXYValue(XYValue which, double value, plat::WORD code, int position, bool high);
// Whole numbers for the sizes, one decimal for the angles, no blanks.
std::string XYValueText(XYValue which, double value);

// font × scale(width, height) × skew-x × skew-y × rotation.
Matrix CharPathFontMatrix(int16_t ctx, const Matrix& font, const TypeBoxXYParams& params);

// Runs the dialog: 1 with params as OK read them back from the dialog, 2 on Cancel.
int RunTypeBoxXY(plat::HWND owner, TypeBoxXYParams& params);

}  // namespace editor
