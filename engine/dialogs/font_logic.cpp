/*
 * Copies a font choice into the dialog's working record and back, and turns scroll messages into
 * new bar values. Both copies run through one table of member pointers, whose order must match
 * FontValue. A control id leads through FontBarOf to a bar, whose value field picks the slot in
 * the record and whose bounds and steps StepFontValue applies. Nothing here keeps state between
 * calls; the record carries it.
 */
#include "dialogs/font_logic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "plat/user.h"
#include "resources/engine/chooser_dialogs.h"

namespace vx::dialogs {

namespace {

namespace ids = resources;

// Rows do not follow FontValue: the first bar edits kMatrixD and the fourth kMatrixA, so reach a
// value through the value field, not by row index.
constexpr FontBar kBars[] = {
    {ids::kHeightBar, kMatrixD, -1000, 1000, 1, 12},   {ids::kSinBar, kMatrixB, -1000, 1000, 1, 12},
    {ids::kMinusSinBar, kMatrixC, -1000, 1000, 1, 12}, {ids::kWidthBar, kMatrixA, -1000, 1000, 1, 12},
    {ids::kTxBar, kMatrixTx, -1000, 1000, 1, 12},      {ids::kTyBar, kMatrixTy, -1000, 1000, 1, 12},
    {ids::kAxBar, kSpacingX, -1000, 1000, 1, 12},      {ids::kAyBar, kSpacingY, -1000, 1000, 1, 12},
    {ids::kOutlineWidthBar, kOutlineWidth, 0, 1000, 1, 2},
};

// The fields of a FontChoice in the order of FontValue.
constexpr double FontChoice::* kChoiceValues[kFontValueCount] = {
    &FontChoice::MatrixA,  &FontChoice::MatrixB,  &FontChoice::MatrixC,  &FontChoice::MatrixD,     &FontChoice::MatrixTx,
    &FontChoice::MatrixTy, &FontChoice::SpacingX, &FontChoice::SpacingY, &FontChoice::OutlineWidth,
};

}  // namespace

FontChooserRecord MakeFontChooserRecord(int16_t ctx, const FontChoice& choice, LoadColorProc loadColor,
                                        intptr_t loadColorData) {
  FontChooserRecord record;
  record.ctx = ctx;
  record.PaintType = choice.PaintType;
  record.TextColor = choice.TextColor;
  // painted starts equal to values, so a fresh record counts as unchanged.
  for (int i = 0; i < kFontValueCount; ++i) record.values[i] = record.painted[i] = choice.*kChoiceValues[i];
  std::memcpy(record.ChosenFontName, choice.ChosenFontName, sizeof record.ChosenFontName);
  // A name that fills the whole buffer loses its last character here but stays terminated.
  record.ChosenFontName[sizeof record.ChosenFontName - 1] = '\0';
  record.loadColorProc = loadColor;
  record.loadColorData = loadColorData;
  return record;
}

void WriteBackFontChoice(const FontChooserRecord& record, FontChoice* choice) {
  choice->PaintType = record.PaintType;
  choice->TextColor = record.TextColor;
  for (int i = 0; i < kFontValueCount; ++i) choice->*kChoiceValues[i] = record.values[i];
  std::memcpy(choice->ChosenFontName, record.ChosenFontName, sizeof choice->ChosenFontName);
}

const FontBar* FontBarOf(int bar) {
  for (const FontBar& b : kBars)
    if (b.bar == bar) return &b;
  return nullptr;
}

const FontBar* FontBars(int* count) {
  *count = static_cast<int>(std::size(kBars));
  return kBars;
}

double StepFontValue(double v, const FontBar& bar, int code, int thumb) {
  const double lo = bar.minimum, hi = bar.maximum;
  switch (code) {
    // A step is held only at the bound it moves towards: 995 paged down by 12 gives 1000, not
    // 1007, while 1500 moved one line up gives 1499.
    case plat::SB_LINEUP: return std::max(lo, v - bar.line);
    case plat::SB_PAGEUP: return std::max(lo, v - bar.page);
    case plat::SB_LINEDOWN: return std::min(hi, v + bar.line);
    case plat::SB_PAGEDOWN: return std::min(hi, v + bar.page);
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK: return std::clamp(static_cast<double>(thumb), lo, hi);
    case plat::SB_TOP: return lo;
    case plat::SB_BOTTOM: return hi;
    default: return v;
  }
}

int RoundedFontValue(double v) {
  // NaN would pass through the clamp, and lround has no defined result for it.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

}  // namespace vx::dialogs
