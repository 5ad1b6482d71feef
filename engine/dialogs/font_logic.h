// The font chooser's working record and the arithmetic of its nine value bars, free of
// windows.
#pragma once

#include <cstdint>

#include "vxcore.h"

namespace vx::dialogs {

// The nine reals of a FontChoice, in the order of the record.
enum FontValue : int {
  kMatrixA,
  kMatrixB,
  kMatrixC,
  kMatrixD,
  kMatrixTx,
  kMatrixTy,
  kSpacingX,
  kSpacingY,
  kOutlineWidth,
  kFontValueCount
};

// What TYPEBOX edits: a copy of the caller's choice, and the state of its sample.
struct FontChooserRecord {
  int16_t ctx = 0;
  ColorStruct TextColor{};
  LoadColorProc loadColorProc = nullptr;
  intptr_t loadColorData = 0;
  double values[kFontValueCount] = {};
  char ChosenFontName[256] = {};
  int16_t PaintType = 0;
  double painted[kFontValueCount] = {};  // the values the sample was last invalidated for
  bool sampleSetUp = false;              // the sample has set the graphics state up
};

FontChooserRecord MakeFontChooserRecord(int16_t ctx, const FontChoice& choice, LoadColorProc loadColor,
                                                  intptr_t loadColorData);
// Copies what the user chose back into the caller's record.
void WriteBackFontChoice(const FontChooserRecord& record, FontChoice* choice);

// One value bar of TYPEBOX: the value it edits and its bounds and steps.
struct FontBar {
  int bar;
  FontValue value;
  int minimum, maximum, line, page;
};

// The bar with that control id, or null.
const FontBar* FontBarOf(int bar);
// Each bar in the order of its rows.
const FontBar* FontBars(int* count);
// The value after one scroll message: steps stop at the bounds, top gives the minimum
// and bottom the maximum, thumb codes take the (signed) thumb position.
double StepFontValue(double v, const FontBar& bar, int code, int thumb);
// The value as a bar position and as its value text: rounded, held to 16 bits.
int RoundedFontValue(double v);

}  // namespace vx::dialogs
