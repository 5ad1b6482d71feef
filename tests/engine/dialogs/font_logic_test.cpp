// The font chooser's value bars and its working record.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/font_logic.h"
#include "plat/user.h"
#include "resources/engine/chooser_dialogs.h"

namespace {

using namespace vx::dialogs;
namespace ids = vx::resources;

// The sine bar moves 12 for a page and 1 for a line, and the result is clamped to -1000..1000, so
// 995 + 12 = 1007 ends at 1000. The thumb argument counts only for the two thumb codes and is
// clamped too, as 4000 becomes 1000. SB_ENDSCROLL must leave the value alone.
TEST(FontLogic, MatrixBarsStepWithinPlusMinusAThousand) {
  const FontBar& bar = *FontBarOf(ids::kSinBar);
  struct Case {
    double v;
    int code, thumb;
    double expected;
  };
  const Case cases[] = {
      {995, plat::SB_PAGEDOWN, 0, 1000},    {-995, plat::SB_PAGEUP, 0, -1000}, {0, plat::SB_PAGEDOWN, 0, 12},
      {0.5, plat::SB_LINEDOWN, 0, 1.5},     {-1000, plat::SB_LINEUP, 0, -1000}, {10, plat::SB_TOP, 0, -1000},
      {10, plat::SB_BOTTOM, 0, 1000},       {10, plat::SB_THUMBTRACK, -250, -250},
      {10, plat::SB_THUMBPOSITION, 4000, 1000}, {10, plat::SB_ENDSCROLL, 0, 10},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(StepFontValue(c.v, bar, c.code, c.thumb), c.expected) << c.v << " code " << c.code;
}

// This bar has its own lower end and page step: 1 - 2 = -1 is held at 0, 40 + 2 gives 42, and 999
// + 2 = 1001 is held at 1000. A control that is no bar has no row and gives null.
TEST(FontLogic, TheOutlineWidthBarRunsFromZeroWithPageStepsOfTwo) {
  const FontBar& bar = *FontBarOf(ids::kOutlineWidthBar);
  EXPECT_EQ(bar.value, kOutlineWidth);
  EXPECT_DOUBLE_EQ(StepFontValue(1, bar, plat::SB_PAGEUP, 0), 0);
  EXPECT_DOUBLE_EQ(StepFontValue(40, bar, plat::SB_PAGEDOWN, 0), 42);
  EXPECT_DOUBLE_EQ(StepFontValue(999, bar, plat::SB_PAGEDOWN, 0), 1000);
  EXPECT_DOUBLE_EQ(StepFontValue(40, bar, plat::SB_TOP, 0), 0);
  EXPECT_EQ(FontBarOf(ids::kFontCombo), nullptr);
}

TEST(FontLogic, EachRowEditsItsOwnValue) {
  int count = 0;
  const FontBar* bars = FontBars(&count);
  ASSERT_EQ(count, 9);
  // The rows run D, B, C, A, whereas the working record stores A, B, C, D, so a row has to name
  // its value and cannot rely on its position.
  const FontValue expected[] = {kMatrixD, kMatrixB, kMatrixC, kMatrixA, kMatrixTx, kMatrixTy, kSpacingX, kSpacingY,
                                kOutlineWidth};
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(bars[i].value, expected[i]) << bars[i].bar;
    EXPECT_EQ(FontBarOf(bars[i].bar), &bars[i]);
  }
}

// Halves round away from zero. The 1000 limit of the bars is not applied here, so 5000 passes
// unchanged, while values outside the 16-bit range saturate instead of wrapping.
TEST(FontLogic, ValuesAreShownRoundedAndHeldToSixteenBits) {
  EXPECT_EQ(RoundedFontValue(1.5), 2);
  EXPECT_EQ(RoundedFontValue(-1.5), -2);
  EXPECT_EQ(RoundedFontValue(5000), 5000);
  EXPECT_EQ(RoundedFontValue(1e300), 32767);
  EXPECT_EQ(RoundedFontValue(-1e300), -32768);
}

TEST(FontLogic, TheWorkingRecordCarriesEveryFieldThereAndBack) {
  FontChoice choice{};
  choice.PaintType = 2;
  choice.TextColor = ColorStruct{0.1, 0.2, 0.3, 0.4, 3, 2};
  // Nine different values make two swapped fields show up, which equal values would hide.
  const double values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  double* fields[] = {&choice.MatrixA,  &choice.MatrixB,  &choice.MatrixC,  &choice.MatrixD,     &choice.MatrixTx,
                      &choice.MatrixTy, &choice.SpacingX, &choice.SpacingY, &choice.OutlineWidth};
  for (int i = 0; i < 9; ++i) *fields[i] = values[i];
  std::strcpy(choice.ChosenFontName, "DejaVu Sans");
  const FontChooserRecord record = MakeFontChooserRecord(7, choice, nullptr, 42);
  EXPECT_EQ(record.ctx, 7);
  EXPECT_EQ(record.loadColorData, 42);
  EXPECT_FALSE(record.sampleSetUp);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(record.values[i], values[i]);
    EXPECT_EQ(record.painted[i], values[i]);
  }
  FontChoice back{};
  WriteBackFontChoice(record, &back);
  EXPECT_EQ(back.PaintType, 2);
  EXPECT_EQ(back.TextColor.c4, 0.4);
  EXPECT_EQ(back.TextColor.model, 3);
  const double* backFields[] = {&back.MatrixA,  &back.MatrixB,  &back.MatrixC,  &back.MatrixD,     &back.MatrixTx,
                                &back.MatrixTy, &back.SpacingX, &back.SpacingY, &back.OutlineWidth};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(*backFields[i], values[i]) << i;
  EXPECT_STREQ(back.ChosenFontName, "DejaVu Sans");
}

}  // namespace
